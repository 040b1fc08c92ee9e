// The actor: frame setters, the next-frame table, progress and the geometry step.
#include "mesh/GLActor.h"

#include <algorithm>
#include <cmath>

#include "mesh/MeshDrawing.h"

// --- frames

TGLActor::TGLActor() = default;

int TGLActor::FrameCount() const { return FrameCountOf(reference_); }

void TGLActor::FireFrameChanged() {
  if (OnFrameChanged) OnFrameChanged(*this);
}

// Runs after every real frame change: a play-once run switches itself off on reaching EndFrame,
// and a bounce flips direction at each end, so the next NextFrameIndex() already heads back.
void TGLActor::ApplyModeAtFrame() {
  if (animationMode_ == aamPlayOnce && currentFrame_ == endFrame_) animationMode_ = aamNone;
  else if (animationMode_ == aamBounceForward && currentFrame_ == endFrame_) animationMode_ = aamBounceBackward;
  else if (animationMode_ == aamBounceBackward && currentFrame_ == startFrame_) animationMode_ = aamBounceForward;
}

void TGLActor::SetCurrentFrame(int frame) {
  // An unchanged frame returns here, so the delta survives and no event fires.
  if (frame == currentFrame_) return;
  // With no frames last is -1. Example with 10 frames: 12 becomes 9 and -3 becomes 0.
  const int last = FrameCount() - 1;
  if (frame > last) {
    frame = last;
  } else if (frame < 0) {
    frame = 0;
  }
  currentFrame_ = frame;
  currentFrameDelta_ = 0;
  ApplyModeAtFrame();
  // The new frame changes what the geometry step gives, so a still actor's compiled list is
  // dropped.
  StructureChanged();
  FireFrameChanged();
}

void TGLActor::SetStartFrame(int frame) {
  if (frame < 0 || frame >= FrameCount() || frame == startFrame_) return;
  startFrame_ = frame;
  // Keeps StartFrame <= EndFrame; going through SetCurrentFrame below resets the delta and fires
  // the event.
  if (endFrame_ < startFrame_) endFrame_ = startFrame_;
  if (currentFrame_ < startFrame_) SetCurrentFrame(startFrame_);
}

void TGLActor::SetEndFrame(int frame) {
  if (frame < 0 || frame >= FrameCount() || frame == endFrame_) return;
  endFrame_ = frame;
  if (currentFrame_ > endFrame_) SetCurrentFrame(endFrame_);
}

void TGLActor::SetReference(TActorAnimationReference reference) { ChangeGeometryStep(reference_, reference); }

void TGLActor::SetCurrentFrameDelta(float delta) { ChangeGeometryStep(currentFrameDelta_, delta); }

void TGLActor::SetFrameInterpolation(TActorFrameInterpolation interpolation) {
  ChangeGeometryStep(frameInterpolation_, interpolation);
}

// The mode picks the next frame and whether the skeleton blends towards it.
void TGLActor::SetAnimationMode(TActorAnimationMode mode) { ChangeGeometryStep(animationMode_, mode); }

void TGLActor::SetOptions(TGLActorOptions options) { ChangeGeometryStep(options_, options); }

int TGLActor::NextFrameIndex() const {
  if (targetSmoothAnimation_ != nullptr && animationMode_ != aamExternal) return targetSmoothAnimation_->StartFrame();
  switch (animationMode_) {
    case aamNone:
    case aamPlayOnce:
      return std::min(endFrame_, currentFrame_ + 1);
    case aamLoop:
    case aamBounceForward:
      // Past EndFrame a loop wraps back by the range length: start 2, end 5, current 5 gives 5 + 2
      // - 5 = 2.
      return currentFrame_ + 1 <= endFrame_ ? currentFrame_ + 1
                                             : std::min(endFrame_, currentFrame_ + startFrame_ - endFrame_);
    case aamBounceBackward:
    case aamLoopBackward:
      // Mirrors the forward case: start 2, end 5, current 2 gives 5 + 2 - 2 = 5, back at EndFrame.
      return currentFrame_ - 1 >= startFrame_ ? currentFrame_ - 1
                                               : std::max(startFrame_, endFrame_ + currentFrame_ - startFrame_);
    case aamExternal:
      break;
  }
  return currentFrame_;
}

void TGLActor::NextFrame(int n) {
  for (int i = 0; i < n; ++i) {
    SetCurrentFrame(NextFrameIndex());
    // Both events are checked after each of the n steps, against the frame that step left current.
    if (currentFrame_ == endFrame_ && OnEndFrameReached) OnEndFrameReached(*this);
    if (currentFrame_ == startFrame_ && OnStartFrameReached) OnStartFrameReached(*this);
  }
}

// --- animations

void TGLActor::SwitchToAnimation(const std::string& name, bool smooth) {
  if (TActorAnimation* animation = Animations.FindName(name)) SwitchToAnimation(*animation, smooth);
}

void TGLActor::SwitchToAnimation(TActorAnimation& animation, bool smooth) {
  if (smooth) {
    // The target's start becomes the next frame, which the geometry step blends towards.
    targetSmoothAnimation_ = &animation;
    // The delta restarts so the blend runs from the current frame; DoProgress makes the real
    // switch once the delta passes 1.
    currentFrameDelta_ = 0;
    StructureChanged();
    return;
  }
  // Reference first: FrameCount() depends on it, and the start and end setters reject frames
  // outside that count.
  SetReference(animation.Reference());
  SetStartFrame(animation.StartFrame());
  SetEndFrame(animation.EndFrame());
  SetCurrentFrame(StartFrame());
}

// --- loading

void TGLActor::ClearModel() {
  // Forgotten with the animations, as it may point to one of them.
  targetSmoothAnimation_ = nullptr;
  Animations.Clear();
  TGLBaseMesh::ClearModel();
}

void TGLActor::AfterMeshLoaded() {
  // The fields are set directly to cover the whole model, e.g. 0..-1 for a model with no frames,
  // without the setters' range checks.
  startFrame_ = 0;
  endFrame_ = FrameCount() - 1;
  currentFrame_ = 0;
  FireFrameChanged();
  TGLBaseMesh::AfterMeshLoaded();
}

// --- progress and geometry

void TGLActor::DoProgress(const TProgressTimes& times) {
  TGLBaseMesh::DoProgress(times);
  // Nothing advances without a mode, with an interval below 1 ms (0 would divide by zero, a
  // negative one would run the delta backwards), or with a single-frame range.
  if (animationMode_ == aamNone || interval_ < 1 || startFrame_ == endFrame_ || FrameCount() < 2) return;
  // deltaTime is scaled to milliseconds: 0.25 at an interval of 100 adds 2.5 frames.
  currentFrameDelta_ += static_cast<float>(times.deltaTime * 1000.0 / interval_);
  if (currentFrameDelta_ > 1) {
    if (targetSmoothAnimation_ != nullptr) {
      TActorAnimation& target = *targetSmoothAnimation_;
      targetSmoothAnimation_ = nullptr;
      // Landing on the target's start frame is this tick's step: moving there resets the delta.
      SwitchToAnimation(target);
    }
    const float delta = currentFrameDelta_;
    // The whole part is stepped and the fraction kept: 2.5 gives two NextFrame steps and a delta
    // of 0.5.
    const int steps = static_cast<int>(std::trunc(delta));
    NextFrame(steps);
    currentFrameDelta_ = delta - static_cast<float>(steps);
    StructureChanged();
  } else if (frameInterpolation_ != afpNone) {
    StructureChanged();
  }
}

void TGLActor::MorphStep(int next) {
  for (TMeshObject& object : MeshObjects()) {
    auto* morphable = dynamic_cast<TMorphableMeshObject*>(&object);
    if (morphable == nullptr) continue;
    const int count = static_cast<int>(morphable->MorphTargets.size());
    // Objects whose morph targets lack the current or next frame keep their shape.
    if (currentFrame_ < 0 || currentFrame_ >= count || next >= count) continue;
    if (frameInterpolation_ == afpLinear) {
      morphable->Lerp(currentFrame_, next, currentFrameDelta_);
    } else {
      morphable->MorphTo(currentFrame_);
    }
  }
}

void TGLActor::SkeletonStep(int next) {
  TSkeleton& skeleton = Skeleton();
  const int frames = skeleton.Frames.Count();
  if (frames == 0) return;
  // Blending needs a next frame the skeleton has; otherwise the current frame is set as it is.
  const bool blend = frameInterpolation_ == afpLinear && animationMode_ != aamExternal && next >= 0 && next < frames;
  if (currentFrame_ >= 0 && currentFrame_ < frames) {
    if (blend) {
      skeleton.Lerp(currentFrame_, next, currentFrameDelta_);
    } else {
      skeleton.SetCurrentFrame(skeleton.Frames[currentFrame_]);
    }
  }
  // Posing runs even when the current frame is out of range, from whatever frame the skeleton
  // holds.
  skeleton.PoseMeshes((options_ & aoSkeletonNormalizeNormals) != 0);
}

bool TGLActor::DrawsDirectly() const { return animationMode_ != aamNone || TGLBaseMesh::DrawsDirectly(); }

void TGLActor::DrawMeshGeometry(TRenderContextInfo& rci) {
  // Computed once for both steps; with no frames it can be -1 (EndFrame), which the morph step
  // must not get.
  const int next = NextFrameIndex();
  if (reference_ == aarMorph && next >= 0) MorphStep(next);
  if (reference_ == aarSkeleton) SkeletonStep(next);
  TGLBaseMesh::DrawMeshGeometry(rci);
  if (OverlaySkeleton()) DrawSkeletonOverlay(Skeleton());
}
