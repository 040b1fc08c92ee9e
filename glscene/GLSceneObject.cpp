/*
 * Implements the scene node: owned children, a frame built from Direction and Up, change notices
 * passed up the parent chain to the scene, and drawing. Render pushes the local matrix and calls
 * DoRender, which draws the geometry through RenderGeometry and then the children. RenderGeometry
 * compiles BuildList into a display list and replays it until StructureChanged or DestroyHandles
 * invalidates it. RenderChildren defers blended children and any background, sharing the held
 * background through the render context.
 */
#include "glscene/GLSceneObject.h"

#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "glscene/math/VectorGeometry.h"
#include "glscene/GLScene.h"

namespace {

// Any vector perpendicular to v, for when the partner axis was given parallel to it.
TAffineVector AnyPerpendicular(const TAffineVector& v) {
  // Crosses with the x axis first; if v lies along x the result is near zero and the y axis is
  // used, e.g. v = (1,0,0) gives (0,0,1).
  TAffineVector candidate = VectorCrossProduct(v, {1, 0, 0});
  if (VectorLength(candidate) < 1e-5f) candidate = VectorCrossProduct(v, {0, 1, 0});
  return VectorNormalize(candidate);
}

// Gram-Schmidt: the component of partner perpendicular to the unit vector fixed.
TAffineVector PerpendicularPartner(const TAffineVector& fixed, const TAffineVector& partner) {
  // Example: fixed (0,0,1), partner (0,1,1): the dot is 1, so bent is (0,1,0); a partner parallel
  // to fixed leaves a near-zero remainder and falls back to any perpendicular.
  const TAffineVector bent = partner - fixed * VectorDotProduct(partner, fixed);
  return VectorLength(bent) < 1e-5f ? AnyPerpendicular(fixed) : VectorNormalize(bent);
}

}  // namespace

TGLBaseSceneObject::~TGLBaseSceneObject() {
  // Children go first, deepest first, while this object is still whole.
  while (!children_.empty()) children_.pop_back();
}

// --- tree

int TGLBaseSceneObject::IndexOfChild(const TGLBaseSceneObject* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

TGLBaseSceneObject* TGLBaseSceneObject::FindChild(const std::string& name) const {
  // All direct children are checked before any subtree, so a shallow match wins over a deeper one;
  // among equal names the first in child order is returned.
  for (const auto& child : children_)
    if (child->Name() == name) return child.get();
  for (const auto& child : children_)
    if (TGLBaseSceneObject* found = child->FindChild(name)) return found;
  return nullptr;
}

void TGLBaseSceneObject::AdoptChild(std::unique_ptr<TGLBaseSceneObject> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  NotifyChange();
}

std::unique_ptr<TGLBaseSceneObject> TGLBaseSceneObject::RemoveChild(TGLBaseSceneObject& child) {
  const int index = IndexOfChild(&child);
  // Precondition: child must be a direct child of this object.
  assert(index >= 0 && "TGLBaseSceneObject::RemoveChild(): not a child of this object");
  auto owned = std::move(children_[static_cast<std::size_t>(index)]);
  children_.erase(children_.begin() + index);
  // Once detached the child has no scene, so its later changes notify nobody until it is adopted
  // again; this parent's notice still reaches the scene.
  owned->parent_ = nullptr;
  NotifyChange();
  return owned;
}

TGLScene* TGLBaseSceneObject::Scene() const { return parent_ != nullptr ? parent_->Scene() : nullptr; }

// --- frame and angles

void TGLBaseSceneObject::SetPosition(const TAffineVector& position) {
  position_ = position;
  TransformationChanged();
}

void TGLBaseSceneObject::SetDirection(const TAffineVector& direction) {
  // A zero vector is ignored, leaving the frame unchanged and sending no notice.
  if (VectorLength(direction) == 0) return;
  direction_ = VectorNormalize(direction);
  // Up keeps the plane it spans with the new direction but is made perpendicular to it, so the
  // frame stays orthonormal for LocalMatrix.
  up_ = PerpendicularPartner(direction_, up_);
  TransformationChanged();
}

void TGLBaseSceneObject::SetUp(const TAffineVector& up) {
  if (VectorLength(up) == 0) return;
  up_ = VectorNormalize(up);
  direction_ = PerpendicularPartner(up_, direction_);
  TransformationChanged();
}

void TGLBaseSceneObject::SetScale(const TAffineVector& scale) {
  scale_ = scale;
  TransformationChanged();
}

void TGLBaseSceneObject::RotateAbout(const TAffineVector& axis, float degrees) {
  const TMatrix rotation = CreateRotationMatrix(VectorNormalize(axis), static_cast<float>(degrees * kDegToRad));
  direction_ = VectorNormalize(VectorTransformDirection(direction_, rotation));
  up_ = VectorNormalize(VectorTransformDirection(up_, rotation));
  TransformationChanged();
}

void TGLBaseSceneObject::SetTurnAngle(float degrees) {
  // Only the difference is applied: going from 30 to 50 rotates by 20 degrees about the current
  // Up.
  if (degrees == turnAngle_) return;
  // While loading the angle is only stored, and the shown Loaded does not rotate by it afterwards.
  if (!loading_) RotateAbout(up_, degrees - turnAngle_);
  turnAngle_ = degrees;
}

void TGLBaseSceneObject::SetPitchAngle(float degrees) {
  if (degrees == pitchAngle_) return;
  if (!loading_) RotateAbout(VectorCrossProduct(direction_, up_), degrees - pitchAngle_);
  pitchAngle_ = degrees;
}

void TGLBaseSceneObject::SetRollAngle(float degrees) {
  if (degrees == rollAngle_) return;
  if (!loading_) RotateAbout(direction_, degrees - rollAngle_);
  rollAngle_ = degrees;
}

void TGLBaseSceneObject::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  NotifyChange();
}

// --- change notifications

void TGLBaseSceneObject::TransformationChanged() { NotifyChange(); }

void TGLBaseSceneObject::StructureChanged() {
  listValid_ = false;
  NotifyChange();
}

void TGLBaseSceneObject::NotifyChange() {
  if (TGLScene* scene = Scene()) scene->NotifyChange();
}

// --- matrices

TMatrix TGLBaseSceneObject::LocalMatrix() const {
  // With the default Up (0,1,0), Direction (0,0,1) and Scale 1, right is (1,0,0) and the matrix is
  // the identity translated by Position.
  const TAffineVector right = VectorCrossProduct(up_, direction_);
  TMatrix m;
  const TAffineVector rows[3] = {right * scale_.x, up_ * scale_.y, direction_ * scale_.z};
  for (int row = 0; row < 3; ++row) {
    m[row][0] = rows[row].x;
    m[row][1] = rows[row].y;
    m[row][2] = rows[row].z;
    m[row][3] = 0;
  }
  m[3][0] = position_.x;
  m[3][1] = position_.y;
  m[3][2] = position_.z;
  m[3][3] = 1;
  return m;
}

TMatrix TGLBaseSceneObject::AbsoluteMatrix() const {
  return parent_ != nullptr ? MatrixMultiply(LocalMatrix(), parent_->AbsoluteMatrix()) : LocalMatrix();
}

TAffineVector TGLBaseSceneObject::AbsolutePosition() const {
  return parent_ != nullptr ? VectorTransformPoint(position_, parent_->AbsoluteMatrix()) : position_;
}

TAffineVector TGLBaseSceneObject::AbsoluteToParentPosition(const TAffineVector& absolute) const {
  return parent_ != nullptr ? VectorTransformPoint(absolute, MatrixInvert(parent_->AbsoluteMatrix())) : absolute;
}

// --- drawing

void TGLBaseSceneObject::Render(TRenderContextInfo& rci) {
  glPushMatrix();
  const TMatrix local = LocalMatrix();
  // Row vectors with the translation in row four are exactly OpenGL's column-major layout.
  glMultMatrixf(&local.m[0][0]);
  DoRender(rci, true, !children_.empty());
  glPopMatrix();
}

void TGLBaseSceneObject::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) {
  if (renderSelf) RenderGeometry(rci);
  if (renderChildren) RenderChildren(rci);
}

void TGLBaseSceneObject::BuildList(TRenderContextInfo&) {}

void TGLBaseSceneObject::RenderGeometry(TRenderContextInfo& rci) {
  if (DrawsDirectly() || rci.amalgamating) {
    BuildList(rci);
    return;
  }
  if (!listValid_ || listHandle_.Handle() == 0) {
    // An existing handle is reused; GL_COMPILE only records the commands, so nothing shows until
    // the glCallList below.
    glNewList(listHandle_.Handle() != 0 ? listHandle_.Handle() : listHandle_.AllocateHandle(), GL_COMPILE);
    BuildList(rci);
    glEndList();
    listValid_ = true;
  }
  glCallList(listHandle_.Handle());
}

void DrawHeldBackground(TRenderContextInfo& rci) {
  TGLBaseSceneObject* background = rci.heldBackground;
  if (background == nullptr) return;
  // Cleared before drawing so that a DrawHeldBackground reached from the background's own children
  // does not draw it again.
  rci.heldBackground = nullptr;
  rci.drawingBehindOpaque = true;
  // Drawn from wherever the traversal is, so placed from its own parent.
  glPushMatrix();
  // The view matrix plus the parent's absolute placement make the result independent of the
  // modelview the traversal has built; Render then adds the background's local matrix.
  glLoadMatrixf(&rci.viewMatrix.m[0][0]);
  if (const TGLBaseSceneObject* parent = background->Parent()) {
    const TMatrix placement = parent->AbsoluteMatrix();
    glMultMatrixf(&placement.m[0][0]);
  }
  background->Render(rci);
  glPopMatrix();
  rci.drawingBehindOpaque = false;
}

void TGLBaseSceneObject::RenderChildren(TRenderContextInfo& rci) {
  // The list belongs to this object, so a child's own RenderChildren, called during the loop
  // below, never disturbs it.
  blendedChildren_.clear();
  for (const auto& child : children_) {
    if (!child->Visible()) continue;
    // One background is held at a time: a second draws the first before taking its place. With the
    // depth test off, backgrounds take the other branches.
    if ((child->ObjectStyle() & osBackground) != 0 && rci.depthTest) {
      DrawHeldBackground(rci);
      rci.heldBackground = child.get();
    } else if (child->Blended()) {
      const float distance = VectorLength(child->AbsolutePosition() - rci.cameraPosition);
      // A NaN (a camera or a child moved out to infinity) counts as farthest: std::sort needs a
      // strict order and may read outside the list without one.
      blendedChildren_.push_back({std::isnan(distance) ? INFINITY : distance, static_cast<int>(blendedChildren_.size()),
                                  child.get()});
    } else {
      // Example: children background, opaque cube, then a child that may not be opaque: the cube
      // draws, then the background, then the third child.
      if (!child->DrawsOnlyOpaque()) DrawHeldBackground(rci);
      child->Render(rci);
    }
  }
  // Farthest first; equally far ones keep their child order. std::sort with the order as the
  // tie-break needs no buffer, unlike std::stable_sort.
  std::sort(blendedChildren_.begin(), blendedChildren_.end(), [](const BlendedChild& a, const BlendedChild& b) {
    return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
  });
  // Blended children must cover the background, so it is drawn before them; with none, it stays
  // held for a later sibling of an ancestor or the buffer's final call.
  if (!blendedChildren_.empty()) DrawHeldBackground(rci);
  for (const BlendedChild& blended : blendedChildren_) blended.child->Render(rci);
}

void TGLBaseSceneObject::DestroyHandles() {
  listHandle_.DestroyHandle();
  listValid_ = false;
  for (const auto& child : children_) child->DestroyHandles();
}

// --- progress

void TGLBaseSceneObject::DoProgress(const TProgressTimes& times) {
  for (const auto& child : children_) child->DoProgress(times);
}

// --- material object

void TGLMaterialObject::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) {
  if (renderSelf) {
    // The material is applied once, and the geometry is drawn again for each extra pass UnApply
    // asks for; children are drawn after the last UnApply, outside this material.
    Material.Apply(rci);
    do {
      RenderGeometry(rci);
    } while (Material.UnApply(rci));
  }
  if (renderChildren) RenderChildren(rci);
}
