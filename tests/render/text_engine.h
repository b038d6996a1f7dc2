// A test fixture that starts each test with a freshly initialised text engine under English.
#pragma once

#include <gtest/gtest.h>

#include "render/text.h"

namespace testing_render {

class TextEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    text::shutdown();
    text::set_language("en");
    ASSERT_TRUE(text::init());
  }
  void TearDown() override { text::set_language("en"); }
};

}  // namespace testing_render
