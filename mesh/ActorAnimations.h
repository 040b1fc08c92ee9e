#pragma once
// The named frame ranges of an actor: an SMD file adds one per file read. Frames are counted from
// 0 under the range's reference (morph targets or skeleton frames).
#include <memory>
#include <string>
#include <vector>

#include "mesh/MeshTypes.h"

class TActorAnimations;
class TMeshModel;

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

// Owned by the model whose frames the animations count.
class TActorAnimations {
 public:
  explicit TActorAnimations(TMeshModel& owner) : owner_(owner) {}
  TActorAnimations(const TActorAnimations&) = delete;
  TActorAnimations& operator=(const TActorAnimations&) = delete;

  TMeshModel& Owner() const { return owner_; }
  TActorAnimation& Add();
  int Count() const { return static_cast<int>(items_.size()); }
  TActorAnimation& operator[](int index) const { return *items_.at(static_cast<std::size_t>(index)); }
  // Ignoring letter case; none when absent.
  TActorAnimation* FindName(const std::string& name) const;
  void Clear() { items_.clear(); }

 private:
  TMeshModel& owner_;
  std::vector<std::unique_ptr<TActorAnimation>> items_;
};
