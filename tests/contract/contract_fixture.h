// Fixture of the contract tests: a fresh environment (scratch folder and keys) per test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "contract/contract_env.h"

namespace zentu {

class ContractTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_ = MakeContractEnv();
        ASSERT_NE(env_, nullptr);
    }
    void TearDown() override { env_.reset(); }

    Registry& registry() { return env_->registry(); }
    FileSystem& files() { return env_->files(); }
    Shell& shell() { return env_->shell(); }
    std::wstring folder() { return env_->scratchFolder(); }
    std::wstring keyPath() { return env_->scratchKeyPath(); }

    std::unique_ptr<ContractEnv> env_;
};

}  // namespace zentu
