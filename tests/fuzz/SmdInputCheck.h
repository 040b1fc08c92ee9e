#pragma once
// What the SMD reader must do with any input: loaded alone, and added to a small sound model, it
// ends in a clean error or a sound model. Shared by the fuzzer and the replay of its corpus.
#include <string>

// The first thing that went wrong, or "" when both reads ended cleanly.
std::string SmdInputProblem(const std::string& text);
