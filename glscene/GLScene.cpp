/*
 * Batches change announcements by nesting depth, and finishes loading for the whole object tree.
 */
#include "glscene/GLScene.h"

void TGLScene::EndUpdate() {
  // The guard ignores an unmatched EndUpdate; only the outermost call fires.
  if (updateCount_ > 0 && --updateCount_ == 0 && changed_ && onChange_) onChange_();
}

void TGLScene::NotifyChange() {
  changed_ = true;
  if (updateCount_ == 0 && onChange_) onChange_();
}

namespace {

void LoadedTree(TGLBaseSceneObject& object) {
  if (object.Loading()) object.Loaded();
  for (int i = 0; i < object.Count(); ++i) LoadedTree(object.Child(i));
}

}  // namespace

void TGLScene::Loaded() { LoadedTree(objects_); }
