#pragma once

#include "common/Eras.h"

#include <gtest/gtest.h>

// The era table as the data module leaves it after log-on when the system database holds
// no eras of its own: the built-in eras, for every test of the program that includes this.
class BuiltInEras : public ::testing::Environment {
public:
    void SetUp() override { pcLoadGengoTable(); }
    void TearDown() override { resetGengoTable(); }
};

inline ::testing::Environment* const kBuiltInEras = ::testing::AddGlobalTestEnvironment(new BuiltInEras);
