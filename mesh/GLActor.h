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

#include "mesh/GLBaseMesh.h"

class TActorAnimations;
class TGLActor;

class TActorAnimation {
 public:
  explicit TActorAnimation(TActorAnimations& owner) : owner_(owner) {}

  std::string Name;
  int StartFrame() const { return startFrame_; }
  int EndFrame() const { return endFrame_; }
  TActorAnimationReference Reference() const { return reference_; }
  // Clamped to 0 .. frame count - 1 of Reference; a start above the end raises the end to it.
  void SetStartFrame(int frame);
  // Clamped likewise; an end below the start lowers the start to it.
  void SetEndFrame(int frame);
  // Re-applies both setters under the new reference.
  void SetReference(TActorAnimationReference reference);

 private:
  int ClampFrame(int frame) const;

  TActorAnimations& owner_;
  int startFrame_ = 0;
  int endFrame_ = 0;
  TActorAnimationReference reference_ = aarMorph;
};

class TActorAnimations {
 public:
  explicit TActorAnimations(TGLActor& owner) : owner_(owner) {}
  TActorAnimations(const TActorAnimations&) = delete;
  TActorAnimations& operator=(const TActorAnimations&) = delete;

  TGLActor& Owner() const { return owner_; }
  TActorAnimation& Add();
  int Count() const { return static_cast<int>(items_.size()); }
  TActorAnimation& operator[](int index) const { return *items_.at(static_cast<std::size_t>(index)); }
  // Ignoring letter case; none when absent.
  TActorAnimation* FindName(const std::string& name) const;
  void Clear() { items_.clear(); }

 private:
  TGLActor& owner_;
  std::vector<std::unique_ptr<TActorAnimation>> items_;
};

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

  // Frames under Reference: morph targets (the fewest over morphable mesh objects), skeleton
  // frames, or 0 for aarNone.
  int FrameCount() const;
  int FrameCountOf(TActorAnimationReference reference) const;
  int NextFrameIndex() const;
  // n times: CurrentFrame := NextFrameIndex(), firing the end and start events.
  void NextFrame(int n = 1);

  // --- animations (found ignoring case; an unknown name does nothing)
  void SwitchToAnimation(const std::string& name, bool smooth = false);
  void SwitchToAnimation(TActorAnimation& animation, bool smooth = false);
  TActorAnimation* TargetSmoothAnimation() const { return targetSmoothAnimation_; }

  // --- overrides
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
