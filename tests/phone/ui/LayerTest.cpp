// Layers: the sublayer list, key paths, presentation values and the animation slots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "phone/foundation/Error.h"
#include "phone/ui/ShapeLayer.h"
#include "phone/ui/TextLayer.h"
#include "UIErrorAssertions.h"

using namespace phone;

namespace {


std::shared_ptr<Layer> named(const std::string& n) {
    auto l = std::make_shared<Layer>();
    l->setName(n);
    return l;
}

// Joins the sublayers' names in list order, so one string comparison checks the whole order. This
// reads clearly only while each name is a single letter.
std::string names(const Layer& l) {
    std::string out;
    for (auto& s : l.sublayers()) out += s->name();
    return out;
}

}  // namespace

TEST(LayerTree, InsertAtIndexAboveBelowAndReplace) {
    Layer root;
    for (auto n : {"a", "b", "c"}) root.addSublayer(named(n));
    root.insertSublayerAtIndex(named("x"), 1);
    EXPECT_EQ(names(root), "axbc");
    // An index past the end appends instead of failing: 99 in a list of four puts "y" last.
    root.insertSublayerAtIndex(named("y"), 99);
    EXPECT_EQ(names(root), "axbcy");
    // This shared pointer keeps the layer alive after replaceSublayer takes it out of the tree,
    // which the checks on b further down depend on.
    auto b = root.sublayers()[2];
    // The index counts after the layer has left its old place: "axbcy" without "a" is "xbcy", and
    // 4 is its end. Counted before the removal, "a" would land in front of "y".
    root.insertSublayerAtIndex(root.sublayers()[0], 4);  // moves "a" to the end
    EXPECT_EQ(names(root), "xbcya");
    // Below means just before the sibling in the list and above just after it, so "z" and "w" end
    // up on either side of "b".
    root.insertSublayerBelow(named("z"), b.get());
    root.insertSublayerAbove(named("w"), b.get());
    EXPECT_EQ(names(root), "xzbwcya");
    root.replaceSublayer(b.get(), named("B"));
    EXPECT_EQ(names(root), "xzBwcya");
    EXPECT_EQ(b->superlayer(), nullptr);
    EXPECT_UI_ERROR(b->addSublayer(b), UiError::InvalidHierarchy);
    // The first sublayer is "x". Once b hangs under it, adding "x" to b would close a loop, so the
    // check has to look at b's ancestors and not only at b itself.
    auto child = root.sublayers()[0];
    child->addSublayer(b);
    EXPECT_UI_ERROR(b->addSublayer(child), UiError::InvalidHierarchy);  // a cycle through the grandparent
}

TEST(LayerKeys, TransformPartsReadAndReplaceEachOther) {
    Layer l;
    // Scale applies first, then rotation, then translation. The parts read back below are those of
    // this order.
    l.setTransform(AffineTransform::scale(2, 3).concat(AffineTransform::rotation(0.5)).concat(
        AffineTransform::translation(7, 8)));
    EXPECT_NEAR(std::get<double>(l.valueForKeyPath("transform.rotation")), 0.5, 1e-12);
    EXPECT_NEAR(std::get<double>(l.valueForKeyPath("transform.scale.x")), 2, 1e-12);
    EXPECT_NEAR(std::get<double>(l.valueForKeyPath("transform.scale.y")), 3, 1e-12);
    EXPECT_NEAR(std::get<double>(l.valueForKeyPath("transform.translation.y")), 8, 1e-12);

    // Replacing the rotation keeps scale and translation.
    l.setValueForKeyPath("transform.rotation", M_PI / 2);
    AffineTransform t = l.transform();
    // With the angle now a quarter turn, (1, 0) scales to (2, 0), turns to (0, 2) and moves by (7,
    // 8) to (7, 10). A lost scale or translation would show here.
    Point p = t.apply(Point(1, 0));
    EXPECT_NEAR(p.x, 7, 1e-9);
    EXPECT_NEAR(p.y, 10, 1e-9);
    l.setValueForKeyPath("transform.scale", 1.0);
    EXPECT_NEAR(std::get<double>(l.valueForKeyPath("transform.rotation.z")), M_PI / 2, 1e-12);
    EXPECT_NEAR(std::get<double>(l.valueForKeyPath("transform.scale")), 1, 1e-12);

    l.setValueForKeyPath("position.y", 5.0);
    l.setValueForKeyPath("bounds.size.width", 30.0);
    l.setValueForKeyPath("opacity", 3.0);
    EXPECT_EQ(l.position().y, 5);
    EXPECT_EQ(l.bounds().width(), 30);
    EXPECT_EQ(l.opacity(), 1) << "opacity is clamped";
}

TEST(LayerKeys, UnknownKeysAndWrongTypesThrow) {
    ShapeLayer shape;
    shape.setValueForKeyPath("strokeEnd", 0.25);
    EXPECT_EQ(std::get<double>(shape.valueForKeyPath("strokeEnd")), 0.25);
    shape.setValueForKeyPath("position", Point(1, 2));  // inherited keys still work
    // A known key with a value of the wrong type and a key that does not exist are told apart by
    // their error codes.
    EXPECT_UI_ERROR(shape.setValueForKeyPath("strokeEnd", Point(1, 1)), UiError::WrongValueType);
    EXPECT_UI_ERROR(shape.setValueForKeyPath("strokeMiddle", 1.0), UiError::UnknownKeyPath);
    EXPECT_UI_ERROR(shape.valueForKeyPath("transform.shear"), UiError::UnknownKeyPath);
    EXPECT_UI_ERROR(shape.setPresentationValue("opacity", Color()), UiError::WrongValueType);
    EXPECT_FALSE(shape.hasKeyPath("fontSize"));
    TextLayer text;
    EXPECT_TRUE(text.hasKeyPath("fontSize"));
}

TEST(LayerKeys, PresentationLayerCarriesTheShownValuesOnly) {
    ShapeLayer shape;
    shape.setStrokeEnd(0.2);
    shape.addSublayer(std::make_shared<Layer>());
    // Presentation values sit beside the model: strokeEnd shows 0.7 here while the layer's own
    // value stays 0.2, and the shown rotation leaves the model transform at identity.
    shape.setPresentationValue("strokeEnd", 0.7);
    shape.setPresentationValue("transform.rotation", 1.0);
    auto shown = shape.presentationLayer();
    auto* shownShape = dynamic_cast<ShapeLayer*>(shown.get());
    ASSERT_NE(shownShape, nullptr) << "the copy is of the same kind";
    EXPECT_DOUBLE_EQ(shownShape->strokeEnd(), 0.7);
    EXPECT_TRUE(shown->sublayers().empty());
    EXPECT_DOUBLE_EQ(shape.strokeEnd(), 0.2);
    EXPECT_DOUBLE_EQ(std::get<double>(shape.presentationValueForKeyPath("transform.rotation")), 1.0);
    EXPECT_TRUE(shape.transform().isIdentity());
}

TEST(LayerAnimations, AddingUnderAKeyReplacesAndRemovalTellsTheAnimation) {
    struct Probe : LayerAnimation {
        std::vector<std::string>* log;
        std::string name;
        Probe(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
        void didAddToLayer(Layer&, const std::string& key) override { log->push_back("add " + name + "@" + key); }
        void didRemoveFromLayer(Layer&, const std::string& key) override {
            log->push_back("remove " + name + "@" + key);
        }
    };
    // Declared before the layer so that it is destroyed after it; the probes hold a plain pointer
    // to this list.
    std::vector<std::string> log;
    Layer l;
    l.addAnimation(std::make_shared<Probe>(&log, "a"), "rotate");
    // The key is already taken, so "a" is told of its removal before "b" is told it was added, and
    // "rotate" keeps its place ahead of "position".
    l.addAnimation(std::make_shared<Probe>(&log, "b"), "rotate");
    l.addAnimation(std::make_shared<Probe>(&log, "c"), "position");
    EXPECT_EQ(l.animationKeys(), (std::vector<std::string>{"rotate", "position"}));
    EXPECT_NE(l.animationForKey("position"), nullptr);
    // Removing a key that holds nothing is harmless and adds no entry to the log.
    l.removeAnimationForKey("nothing");
    l.removeAllAnimations();
    EXPECT_TRUE(l.animationKeys().empty());
    EXPECT_EQ(log, (std::vector<std::string>{"add a@rotate", "remove a@rotate", "add b@rotate", "add c@position",
                                             "remove b@rotate", "remove c@position"}));
}
