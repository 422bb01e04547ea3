// A QGuiApplication for the whole test program, on the offscreen platform
// unless another is chosen: text and drawings need one.
#pragma once

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {

class TQtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        App = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { App.reset(); }

private:
    std::unique_ptr<QGuiApplication> App;
};

inline const auto* const gQt = ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace kv::test
