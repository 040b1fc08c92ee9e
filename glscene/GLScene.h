#pragma once
// The scene: a root object whose children are the scene's top-level nodes, an update state that
// batches changes made while loading models, and the changed flag that tells viewers to repaint.
#include <functional>

#include "glscene/GLSceneObject.h"

class TGLScene;

class TGLSceneRootObject final : public TGLImmaterialSceneObject {
 public:
  explicit TGLSceneRootObject(TGLScene& scene) : scene_(scene) {}
  TGLScene* Scene() const override { return &scene_; }

 private:
  TGLScene& scene_;
};

class TGLScene {
 public:
  TGLScene() = default;
  TGLScene(const TGLScene&) = delete;
  TGLScene& operator=(const TGLScene&) = delete;

  TGLSceneRootObject& Objects() { return objects_; }

  // Nested: changes inside BeginUpdate/EndUpdate are announced once, at the outermost EndUpdate.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  bool IsUpdating() const { return updateCount_ > 0; }

  // Marks the scene changed; viewers repaint and clear the mark.
  void NotifyChange();
  bool Changed() const { return changed_; }
  void ClearChanged() { changed_ = false; }
  // Called once per change outside the update state (the viewer asks its window to redraw).
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  // The after-load call of every object still in the loading state, parents before children.
  void Loaded();

  // Advances every object by one step of the frame driver.
  void Progress(const TProgressTimes& times) { objects_.DoProgress(times); }

 private:
  TGLSceneRootObject objects_{*this};
  int updateCount_ = 0;
  bool changed_ = false;
  std::function<void()> onChange_;
};
