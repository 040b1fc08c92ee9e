/*
 * Checks the flag model's layout. The star grid must fit inside the canton, and each stripe must
 * span its width and meet the next. Short and long stripes must share the same wave. `PlacedStar`
 * applies the star's transform through a scene node's absolute matrix. `PlacedStripe` offsets a
 * built stripe mesh to its place. Both collect the resulting vertices into a `Box` of minimum and
 * maximum coordinates.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "mesh/GLActor.h"
#include "mesh/MeshObjects.h"
#include "glscene/math/VectorGeometry.h"
#include "glscene/GLSceneObject.h"
#include "tools/modelgen/FlagLayout.h"
#include "tools/modelgen/StarModel.h"
#include "tools/modelgen/StripeModel.h"

namespace {

using namespace flag_layout;

struct Box {
  // The box starts inverted so that the first point added sets both corners.
  TAffineVector min{1e30f, 1e30f, 1e30f}, max{-1e30f, -1e30f, -1e30f};
  void Add(const TAffineVector& p) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      min[axis] = std::min(min[axis], p[axis]);
      max[axis] = std::max(max[axis], p[axis]);
    }
  }
};

// The saver's placement of a star at grid (column, row): position, scale, roll, then pitch.
Box PlacedStar(const IndexedMesh& star, double column, double row) {
  TGLDummyCube node;
  // Columns are 1.1 apart; rows are divided by 1.2, so they are about 0.833 apart.
  node.SetPosition({static_cast<float>(column * 1.1), static_cast<float>(row / 1.2), 0});
  node.SetScale({kStarScale, kStarScale, kStarScale});
  node.SetRollAngle(90);
  node.SetPitchAngle(90);
  Box box;
  for (const TAffineVector& p : star.positions) box.Add(VectorTransformPoint(p, node.AbsoluteMatrix()));
  return box;
}

Box PlacedStripe(float left, float y) {
  TGLActor stripe;
  BuildStripeModel(stripe, StripeShape{left, kRightEdge});
  Box box;
  // Each stripe vertex is moved to the stripe's origin x and its y, and pushed back to z -1.
  for (const TAffineVector& p : stripe.MeshObjects()[0].Positions) box.Add(p + TAffineVector{kStripeOriginX, y, -1});
  return box;
}

// Stripe 1 sits at kTopStripeY and each later stripe 0.65 lower: stripe 3 sits 1.3 below it.
float StripeY(int stripe) { return kTopStripeY - 0.65f * static_cast<float>(stripe - 1); }

TEST(FlagLayout, TheFiftyStarsFillTheCantonBesideTheShortStripes) {
  const IndexedMesh star = BuildStarMesh(StarShape{});
  const float cantonTop = StripeY(1) + kStripeHeight / 2, cantonBottom = StripeY(kShortStripes) - kStripeHeight / 2;
  Box canton;
  // Columns 0..5 and rows 2..6 give the grid's outer positions; the union of their boxes bounds
  // the canton.
  for (int c = 0; c <= 5; ++c) {
    for (double r : {2.0, 3.0, 4.0, 5.0, 6.0}) {
      const Box box = PlacedStar(star, c, r);
      canton.Add(box.min);
      canton.Add(box.max);
    }
  }
  EXPECT_NEAR(kLeftEdge, canton.min.x, 0.2f) << "the first column sits at the flag's left edge";
  EXPECT_GT(canton.min.x, kLeftEdge);
  EXPECT_LT(canton.max.x, kCantonRightEdge);
  EXPECT_GT(canton.min.y, cantonBottom);
  EXPECT_LT(canton.max.y, cantonTop);
  // The stars' backs must stay in front of the stripes, which lie at z -1.
  EXPECT_GT(canton.min.z, -1 + 0.2f) << "stars stand in front of the stripes";
}

TEST(FlagLayout, StripesTouchAndSpanTheirWidths) {
  for (int stripe = 1; stripe <= kStripes; ++stripe) {
    SCOPED_TRACE(stripe);
    // The first kShortStripes stripes start at the canton's right edge; the rest start at the
    // flag's left edge.
    const bool beside = stripe <= kShortStripes;
    const Box box = PlacedStripe(beside ? kCantonRightEdge : kLeftEdge, StripeY(stripe));
    EXPECT_NEAR(beside ? kCantonRightEdge : kLeftEdge, box.min.x, 1e-4f);
    EXPECT_NEAR(kRightEdge, box.max.x, 1e-4f);
    EXPECT_NEAR(StripeY(stripe) + kStripeHeight / 2, box.max.y, 1e-5f);
    if (stripe < kStripes) {
      // Each stripe's bottom must meet the next stripe's top.
      EXPECT_NEAR(StripeY(stripe + 1) + kStripeHeight / 2, box.min.y, 1e-5f) << "gap below";
    }
    EXPECT_LT(box.max.z - box.min.z, 0.3f) << "a gentle wave";
  }
}

TEST(FlagLayout, ShortAndLongStripesWaveAlike) {
  TGLActor shortStripe, longStripe;
  BuildStripeModel(shortStripe, StripeShape{kCantonRightEdge, kRightEdge});
  BuildStripeModel(longStripe, StripeShape{kLeftEdge, kRightEdge});
  const TAffineVectorList& longPositions = longStripe.MeshObjects()[0].Positions;
  for (const TAffineVector& p : shortStripe.MeshObjects()[0].Positions) {
    // Every short-stripe vertex must match some long-stripe vertex: x within 1e-4, y exactly, z
    // within 1e-5. So the wave at a point does not depend on where the stripe starts.
    const bool shared = std::any_of(longPositions.begin(), longPositions.end(), [&](const TAffineVector& q) {
      return std::abs(p.x - q.x) < 1e-4f && p.y == q.y && std::abs(p.z - q.z) < 1e-5f;
    });
    EXPECT_TRUE(shared) << p.x << " " << p.y;
  }
}

}  // namespace
