#pragma once
// Fixture: the tests run against a fresh, empty prefs store of their own, as after a new install.

#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "tests/temp_folder.h"

class FreshStore : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(eng::Prefs::open(tmp_.path())); }
  void TearDown() override { eng::Prefs::close(); }

 private:
  TempFolder tmp_;
};
