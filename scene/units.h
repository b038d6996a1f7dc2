// The scene's units: the box the tree and the festival scenes stand in, and the seed the scene starts from.
#pragma once

namespace scene {

constexpr float kWidth = 0.74f;       // the box's width, tree and festival scenes alike
constexpr float kAxis = 0.37f;        // the vertical axis, half the width
constexpr float kFloor = 1.0f;        // the ground line, and the height of the festival scenes' box
constexpr float kTreeHeight = 1.1f;   // the tree's box height; its window is kWidth by kTreeHeight tree heights
constexpr unsigned kDefaultSeed = 20261206;  // the render modes' layout seed and the run-time effects' seed

}  // namespace scene
