#pragma once
// The actor: a base mesh whose geometry follows a frame number that the frame driver advances
// (morph targets or skeleton frames, chosen by Reference).
//
// While the actor animates (AnimationMode other than aamNone) its geometry step runs and its
// vertices are sent afresh at every draw. A still actor's step gives the same vertices every time,
// so it is compiled into a list once and replayed, like a free form's: every setter that changes
// what the step gives (frame, delta, reference, interpolation, mode, options, a smooth switch, the
// skeleton overlay) marks the structure changed, which drops the list. Code that changes the mesh
// objects or the skeleton itself calls StructureChanged() as it would for a free form.
//
// Frames are counted from 0; EndFrame is frame count - 1, so -1 for an actor with no frames.
// Interval is milliseconds per frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mesh/ActorAnimations.h"
#include "mesh/GLBaseMesh.h"

class TGLActor : public TGLBaseMesh {
 public:
  using TActorEvent = std::function<void(TGLActor&)>;

  TGLActor();

  TActorAnimations Animations{*this};
  TActorEvent OnFrameChanged, OnEndFrameReached, OnStartFrameReached;

  // --- frames
  int StartFrame() const { return startFrame_; }
  // Stored only when 0 <= frame < FrameCount() and different; may raise EndFrame and CurrentFrame.
  void SetStartFrame(int frame);
  int EndFrame() const { return endFrame_; }
  // Stored only when 0 <= frame < FrameCount() and different; may lower CurrentFrame.
  void SetEndFrame(int frame);
  int CurrentFrame() const { return currentFrame_; }
  // Above FrameCount() - 1 becomes that (even -1); otherwise below 0 becomes 0. Resets the delta,
  // may change a play-once or bounce mode, marks the structure changed, fires OnFrameChanged.
  void SetCurrentFrame(int frame);
  // Fraction of the way to the next frame.
  float CurrentFrameDelta() const { return currentFrameDelta_; }
  void SetCurrentFrameDelta(float delta);
  TActorAnimationReference Reference() const { return reference_; }
  void SetReference(TActorAnimationReference reference);
  TActorFrameInterpolation FrameInterpolation() const { return frameInterpolation_; }
  void SetFrameInterpolation(TActorFrameInterpolation interpolation);
  TActorAnimationMode AnimationMode() const { return animationMode_; }
  void SetAnimationMode(TActorAnimationMode mode);
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds) { interval_ = milliseconds; }
  TGLActorOptions Options() const { return options_; }
  void SetOptions(TGLActorOptions options);

  // FrameCountOf(Reference()).
  int FrameCount() const;
  int NextFrameIndex() const;
  // n times: CurrentFrame := NextFrameIndex(), firing the end and start events.
  void NextFrame(int n = 1);

  // --- animations (found ignoring case; an unknown name does nothing)
  void SwitchToAnimation(const std::string& name, bool smooth = false);
  void SwitchToAnimation(TActorAnimation& animation, bool smooth = false);
  TActorAnimation* TargetSmoothAnimation() const { return targetSmoothAnimation_; }

  // --- overrides
  TActorAnimations* AnimationList() override { return &Animations; }
  void DoProgress(const TProgressTimes& times) override;
  // While the actor animates.
  bool DrawsDirectly() const override;
  void DrawMeshGeometry(TRenderContextInfo& rci) override;

 protected:
  void AfterMeshLoaded() override;
  // Also forgets the animations: they name frames of the model being replaced.
  void ClearModel() override;

 private:
  // Stores a value that the geometry step reads; a new one drops the compiled list.
  template <class T>
  void ChangeGeometryStep(T& field, T value) {
    if (value == field) return;
    field = value;
    StructureChanged();
  }
  void FireFrameChanged();
  void ApplyModeAtFrame();
  void MorphStep(int next);
  void SkeletonStep(int next);

  int startFrame_ = 0;
  int endFrame_ = 0;
  int currentFrame_ = 0;
  float currentFrameDelta_ = 0;
  TActorAnimationReference reference_ = aarMorph;
  TActorFrameInterpolation frameInterpolation_ = afpLinear;
  TActorAnimationMode animationMode_ = aamNone;
  int interval_ = 100;
  TGLActorOptions options_ = aoSkeletonNormalizeNormals;
  TActorAnimation* targetSmoothAnimation_ = nullptr;
};
