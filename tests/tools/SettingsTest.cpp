// Every test of the start-up programs runs silent and away from the user's own registry store;
// the tests that need a store make their own.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class Settings : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("FERROLAN_AUDIO", "none", 1);
        setenv("FERROLAN_REGISTRY", "/nonexistent/registry.ini", 1);
    }
};

const auto* const g_settings = ::testing::AddGlobalTestEnvironment(new Settings);

} // namespace
