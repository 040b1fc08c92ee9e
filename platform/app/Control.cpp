#include "platform/app/Control.h"

TControl::TControl(TControl* parent) {
  if (parent != nullptr) parent->children_.emplace_back(this);
}

// A child's native part sits inside its parent's, so it goes first.
TControl::~TControl() {
  DestroyChildren();
  native_.reset();
}

void TControl::DestroyChildren() {
  while (!children_.empty()) children_.pop_back();
}
