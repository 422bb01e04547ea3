// Shared pieces of the calculation tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "calc/calculate.h"
#include "calc/defaults.h"

namespace kv::testkit {

// A new project of the given building type, as the program starts one.
inline TInput TypicalInput(int type)
{
    TInput in;
    in.ProjectName = "Novi projekt";
    ApplyBuildingDefaults(in, type);
    return in;
}

// Tests that read printed numbers pin the decimal comma and restore '.'.
class CommaDecimals : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator('.'); }
};

// Calculate must reject `in` with exactly `message` and leave an all-zero
// record and no report lines.
inline void ExpectRejected(const TInput& in, const char* message, const std::string& what)
{
    TResults r;
    TReportLines lines;
    try {
        Calculate(in, r, &lines);
        ADD_FAILURE() << what << ": accepted";
    } catch (const TKvError& e) {
        EXPECT_STREQ(e.what(), message) << what;
    }
    EXPECT_FALSE(r.Valid) << what;
    EXPECT_EQ(r.h, 0) << what;
    EXPECT_EQ(r.qp, 0) << what;
    EXPECT_TRUE(lines.empty()) << what;
}

}  // namespace kv::testkit
