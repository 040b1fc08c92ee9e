#pragma once
// One stripe of the flag as a skeletal model: a strip of triangles bound to a single root bone,
// waving gently in depth, ready to be written as SMD.
//
// The strip spans [left, right] in x of the flag's frame, shifted so that the stripe's own origin
// lies at the stripes' common position x, and the full stripe height centred on y = 0. The wave
// is a function of the flag-frame x alone, so neighbouring stripes meet without steps.
class TGLBaseMesh;

struct StripeShape {
  float left;   // flag-frame x of the stripe's left end
  float right;  // flag-frame x of its right end
  float waveAmplitude = 0.12f;
  float waveLength = 8.0f;
  float columnWidth = 0.2f;  // the same for every stripe, so their columns line up
};

// Builds the stripe into mesh, an actor with an empty model.
void BuildStripeModel(TGLBaseMesh& mesh, const StripeShape& shape);
