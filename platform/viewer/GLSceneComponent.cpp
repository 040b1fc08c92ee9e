#include "platform/viewer/GLSceneComponent.h"

namespace {

void LoadedTree(TGLBaseSceneObject& object) {
  if (object.Loading()) object.Loaded();
  for (int i = 0; i < object.Count(); ++i) LoadedTree(object.Child(i));
}

}  // namespace

void TGLSceneComponent::Loaded() { LoadedTree(Scene.Objects()); }
