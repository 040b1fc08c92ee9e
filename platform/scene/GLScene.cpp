/*
 * Batches change notices: outside an update NotifyChange calls onChange_ at once; inside one,
 * EndUpdate calls it when the outermost update ends.
 */
#include "platform/scene/GLScene.h"

void TGLScene::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0 && changed_ && onChange_) onChange_();
}

void TGLScene::NotifyChange() {
  changed_ = true;
  if (updateCount_ == 0 && onChange_) onChange_();
}
