/*
 * Keeps each animation's frame range inside its model's frame count for the current reference,
 * with start at or below end. Also finds animations by name regardless of letter case.
 */
#include "mesh/ActorAnimations.h"

#include <algorithm>
#include <cctype>

#include "mesh/MeshModel.h"

int TActorAnimation::ClampFrame(int frame) const {
  // With no frames, last is -1, and max with 0 then clamps every frame to 0.
  const int last = owner_.Owner().FrameCountOf(reference_) - 1;
  return std::max(0, std::min(frame, last));
}

void TActorAnimation::SetStartFrame(int frame) {
  startFrame_ = ClampFrame(frame);
  if (startFrame_ > endFrame_) endFrame_ = startFrame_;
}

void TActorAnimation::SetEndFrame(int frame) {
  endFrame_ = ClampFrame(frame);
  if (endFrame_ < startFrame_) startFrame_ = endFrame_;
}

void TActorAnimation::SetReference(TActorAnimationReference reference) {
  if (reference == reference_) return;
  reference_ = reference;
  // Re-clamps the stored frames against the new reference's frame count; for example, 10..40 under
  // a 30-frame reference becomes 10..29.
  SetStartFrame(startFrame_);
  SetEndFrame(endFrame_);
}

TActorAnimation& TActorAnimations::Add() {
  items_.push_back(std::make_unique<TActorAnimation>(*this));
  return *items_.back();
}

TActorAnimation* TActorAnimations::FindName(const std::string& name) const {
  const auto sameText = [&name](const std::string& other) {
    // Equal lengths let std::equal walk both strings in step; bytes go through unsigned char so
    // that std::tolower stays defined.
    return other.size() == name.size() && std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  for (const auto& animation : items_)
    if (sameText(animation->Name)) return animation.get();
  return nullptr;
}
