#pragma once
// A scene owned by a form as one of its components. Objects added while the form is built from
// its description are in the loading state (their angle setters only store); the form's
// after-load call ends it for the whole tree, parents before children.
#include "platform/app/Component.h"
#include "platform/scene/GLScene.h"

class TGLSceneComponent : public TComponent {
 public:
  explicit TGLSceneComponent(TForm& owner) : TComponent(owner) {}

  TGLScene Scene;

  // Creates an object of class T as the last child of parent, in the loading state.
  template <class T>
  T& AddLoadingChild(TGLBaseSceneObject& parent) {
    T& child = parent.AddNewChild<T>();
    child.BeginLoading();
    return child;
  }

  void Loaded() override;
};
