#pragma once
// Where the flag's parts stand, in the frame of the node that holds them. The saver places the
// stars and stripes by fixed positions; these figures make the model files fit those positions:
// stars on a grid of 1.1 by 1/1.2 from (0, 2/1.2), stripes 0.65 apart from y = 5 downwards with
// their origin at x = 15, the top six short beside the canton and the lower seven full width.
namespace flag_layout {

constexpr float kStripeHeight = 0.65f;
constexpr float kStripeOriginX = 15.0f;  // every stripe's position x
constexpr float kLeftEdge = -0.45f;      // the flag's left edge, half a star left of the first column
constexpr float kCantonRightEdge = 5.95f;
constexpr float kRightEdge = 15.55f;
constexpr float kTopStripeY = 5.0f;
constexpr int kShortStripes = 6;
constexpr int kStripes = 13;
constexpr float kStarScale = 0.28f;

}  // namespace flag_layout
