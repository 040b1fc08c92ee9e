#pragma once
// The scene node: a place in the tree (name, parent, ordered children it owns), a frame (Position,
// Direction, Up, Scale), the three angle properties, visibility, and the drawing protocol shared
// by every object (compiled display list or direct drawing, children with blended ones last).
//
// Sections: tree; frame and angles; loading; change notifications; matrices; drawing; progress.
#include <memory>
#include <string>
#include <vector>

#include "glscene/math/VectorTypes.h"
#include "glscene/GLContextHandles.h"
#include "glscene/GLMaterial.h"
#include "glscene/RenderContextInfo.h"

class TGLScene;

// osDirectDraw: never compiled into a display list (geometry that changes every frame).
// osNoVisibilityCulling: always drawn, whatever its bounds.
// osBackground: lies behind everything else and writes no depth. With the depth test on it is
// held back until the opaque objects before any other kind are drawn, then drawn with the depth
// test, so that it is not shaded where they cover it: the picture is the same as drawing it first.
enum TGLObjectStyleFlag : unsigned { osDirectDraw = 1u << 0, osNoVisibilityCulling = 1u << 1, osBackground = 1u << 2 };

// Seconds since the frame driver was enabled, and since its previous step.
struct TProgressTimes {
  double deltaTime = 0;
  double newTime = 0;
};

class TGLBaseSceneObject {
 public:
  TGLBaseSceneObject() = default;
  TGLBaseSceneObject(const TGLBaseSceneObject&) = delete;
  TGLBaseSceneObject& operator=(const TGLBaseSceneObject&) = delete;
  virtual ~TGLBaseSceneObject();

  // --- tree
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  TGLBaseSceneObject* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(children_.size()); }
  TGLBaseSceneObject& Child(int index) const { return *children_[static_cast<std::size_t>(index)]; }
  int IndexOfChild(const TGLBaseSceneObject* child) const;
  // Depth-first, this object's children before their own children; none when absent.
  TGLBaseSceneObject* FindChild(const std::string& name) const;
  // Creates an object of class T as the last child and returns it; the parent owns it.
  template <class T, class... Args>
  T& AddNewChild(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *child;
    AdoptChild(std::move(child));
    return result;
  }
  // Unlinks a child and hands its ownership to the caller.
  std::unique_ptr<TGLBaseSceneObject> RemoveChild(TGLBaseSceneObject& child);
  // The scene this object belongs to through its chain of parents, or none.
  virtual TGLScene* Scene() const;

  // --- frame and angles
  const TAffineVector& Position() const { return position_; }
  void SetPosition(const TAffineVector& position);
  const TAffineVector& Direction() const { return direction_; }
  // Normalised; Up is bent to stay perpendicular, keeping its plane with Direction.
  void SetDirection(const TAffineVector& direction);
  const TAffineVector& Up() const { return up_; }
  // Normalised; Direction is bent to stay perpendicular, keeping its plane with Up.
  void SetUp(const TAffineVector& up);
  const TAffineVector& Scale() const { return scale_; }
  void SetScale(const TAffineVector& scale);
  // Degrees. Setting a new value rotates Direction and Up by (new - old) about the object's own
  // current axis (Turn: Up; Pitch: Direction x Up; Roll: Direction), right-handed, then stores it;
  // while loading it only stores.
  float TurnAngle() const { return turnAngle_; }
  void SetTurnAngle(float degrees);
  float PitchAngle() const { return pitchAngle_; }
  void SetPitchAngle(float degrees);
  float RollAngle() const { return rollAngle_; }
  void SetRollAngle(float degrees);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // --- loading
  // Between BeginLoading and Loaded property setters only store what is given.
  void BeginLoading() { loading_ = true; }
  bool Loading() const { return loading_; }
  // The after-load call: leaves the loading state. Overrides run their own after-load work.
  virtual void Loaded() { loading_ = false; }

  // --- change notifications
  // The object's geometry changed: its compiled list is dropped and the scene repaints.
  virtual void StructureChanged();
  // Something the next frame shows changed: the scene repaints.
  void NotifyChange();

  // --- matrices
  // Rows: local x axis (Up x Direction) scaled, Up scaled, Direction scaled, Position.
  TMatrix LocalMatrix() const;
  TMatrix AbsoluteMatrix() const;
  TAffineVector AbsolutePosition() const;
  // Converts an absolute point into this object's parent frame (the frame Position lives in).
  TAffineVector AbsoluteToParentPosition(const TAffineVector& absolute) const;

  // --- drawing
  unsigned ObjectStyle() const { return objectStyle_; }
  void SetObjectStyle(unsigned style) { objectStyle_ = style; }
  // Whether the geometry is drawn afresh every frame rather than replayed from the compiled list:
  // osDirectDraw, or whatever a class knows about its own geometry.
  virtual bool DrawsDirectly() const { return (objectStyle_ & osDirectDraw) != 0; }
  // Whether this object's material blends: blended children are drawn after their siblings.
  virtual bool Blended() const { return false; }
  // Whether all this object draws itself (not its children) is opaque and writes depth, so that
  // a background drawn after it with the depth test shows exactly as if drawn before it. Drawing
  // nothing counts; a class that does not know says no.
  virtual bool DrawsOnlyOpaque() const { return false; }
  // Transform, then DoRender with self and children.
  virtual void Render(TRenderContextInfo& rci);
  virtual void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
  // The object's own geometry; compiled into its list unless drawn directly.
  virtual void BuildList(TRenderContextInfo& rci);
  // Children in order, those whose material blends held back and drawn farthest first; a
  // background held back too (osBackground) while the depth test is on.
  void RenderChildren(TRenderContextInfo& rci);
  // Drops cached GL resources (the compiled list); they are rebuilt on next draw.
  virtual void DestroyHandles();

  // --- progress
  // Advances this object and its children by one step of the frame driver.
  virtual void DoProgress(const TProgressTimes& times);

 protected:
  // Draws the geometry through the compiled list, compiling it first when needed.
  void RenderGeometry(TRenderContextInfo& rci);
  // Whether a compiled list valid in the current context is ready to be called.
  bool ListCompiled() const { return listValid_ && listHandle_.Handle() != 0; }

 private:
  void AdoptChild(std::unique_ptr<TGLBaseSceneObject> child);
  void RotateAbout(const TAffineVector& axis, float degrees);
  void TransformationChanged();

  std::string name_;
  TGLBaseSceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<TGLBaseSceneObject>> children_;
  TAffineVector position_{0, 0, 0};
  TAffineVector direction_{0, 0, 1};
  TAffineVector up_{0, 1, 0};
  TAffineVector scale_{1, 1, 1};
  float turnAngle_ = 0, pitchAngle_ = 0, rollAngle_ = 0;
  bool visible_ = true;
  bool loading_ = false;
  unsigned objectStyle_ = 0;
  TGLListHandle listHandle_;
  bool listValid_ = false;
  // RenderChildren's list of the children it holds back, kept so that a frame allocates nothing.
  struct BlendedChild {
    float distance;
    int order;
    TGLBaseSceneObject* child;
  };
  std::vector<BlendedChild> blendedChildren_;
};

// A scene object that draws no surface of its own: no material.
class TGLImmaterialSceneObject : public TGLBaseSceneObject {};

// Draws the background held back while the frame was drawn (osBackground), if one is still held.
void DrawHeldBackground(TRenderContextInfo& rci);

// A scene object with a material applied around its geometry.
class TGLMaterialObject : public TGLBaseSceneObject {
 public:
  TGLMaterial Material;

  bool Blended() const override { return Material.Blended(); }
  bool DrawsOnlyOpaque() const override { return !Material.Blended(); }
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) override;
};

// A node that only groups and places its children.
class TGLDummyCube : public TGLImmaterialSceneObject {
 public:
  float CubeSize() const { return cubeSize_; }
  void SetCubeSize(float size) { cubeSize_ = size; }
  bool DrawsOnlyOpaque() const override { return true; }

 private:
  float cubeSize_ = 1;
};
