#pragma once

#include "comm/DataTusinForm.h"
#include "comm/HostDisplayCallbacks.h"
#include "common/AccInf.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "testkit/ScriptedMessages.h"
#include "ui/PlButton.h"

#include <gtest/gtest.h>

#include <memory>

// A communication form without a data module: the screen's own behaviour, the messages
// recorded by the scripted sink.
class CommFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetHostDisplayCallbacks();
    }
    void TearDown() override
    {
        resetHostDisplayCallbacks();
        resetAccInf();
        resetSystemDef();
        resetProcessValues();
    }

    static QString caption(TxPlButton* AButton) { return AButton->CaptionA()->Caption(); }

    testkit::ScriptedMessages messages;
};
