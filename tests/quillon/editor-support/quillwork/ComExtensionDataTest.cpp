// The extension-data component: the action tag and custom property the editor gives a node.
#include <gtest/gtest.h>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QLComExtensionData.h"

namespace {

using quillwork::ComExtensionData;

class ComExtensionDataTest : public ::testing::Test {
protected:
    // Clears the autorelease pool, so what one test leaves there is released before the next
    // begins.
    void TearDown() override { quillon::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(ComExtensionDataTest, carriesTagAndPropertyUnderItsName) {
    ComExtensionData* data = ComExtensionData::create();
    EXPECT_EQ(data->getName(), "ComExtensionData");
    EXPECT_EQ(data->getActionTag(), 0);
    EXPECT_EQ(data->getCustomProperty(), "");
    data->setActionTag(12);
    data->setCustomProperty("boss");
    EXPECT_EQ(data->getActionTag(), 12);
    EXPECT_EQ(data->getCustomProperty(), "boss");

    quillon::Node* node = quillon::Node::create();
    node->addComponent(data);
    // `addComponent` files the component under its own name, so the lookup returns this very
    // object.
    EXPECT_EQ(node->getComponent("ComExtensionData"), data);
}

TEST_F(ComExtensionDataTest, madeByNameAFreshOneEachTime) {
    // The factory finds the class by its string, while `createInstance` is called on the class
    // itself. Both objects exist when compared, so unequal addresses mean two separate objects.
    quillon::Ref* a = quillon::ObjectFactory::getInstance()->createObject("ComExtensionData");
    quillon::Ref* b = ComExtensionData::createInstance();
    ASSERT_NE(dynamic_cast<ComExtensionData*>(a), nullptr);
    EXPECT_NE(a, b);
}

}  // namespace
