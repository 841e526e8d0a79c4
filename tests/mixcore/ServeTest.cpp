// Rating a served product: the hue rating, and products without saturation rated as a white one.
#include <gtest/gtest.h>

#include <algorithm>

#include "MixFixture.h"
#include "mixing/ProductCustomer.h"
#include "mixing/TwistOutPut.h"
#include "platform/render.h"

using namespace silicone;
using eng::Color;
using eng::json;

namespace {

// Stands in for a customer by keeping the rating that GiveColor hands over, so a test can read it
// as a number.
class Customer final : public ProductCustomer {
public:
    Customer(eng::Component& c, Color request) : component(c), request(request) {}
    eng::Component& CustomerComponent() override { return component; }
    Color RequestColor() const override { return request; }
    bool GiveColorColorBool() const override { return false; }
    void GiveColor(float r) override { rate = r; }
    void SetHighlight(bool) override {}

    eng::Component& component;
    Color request;
    // Starts below the expected ratings, so a serve that gives no rating fails the lower bound
    // instead of passing as a low score.
    float rate = -1.0f;
};

class ServeTest : public mixtest::MixTest {
protected:
    ServeTest() {
        WriteAsset("materials/Solid.json", json::parse(R"({"shader": "Silicone/Solid"})"));
        product = Make(json::parse(R"({"name": "Twist", "components": [
            {"type": "MeshFilter", "fields": {"mesh": "primitive:Capsule"}},
            {"type": "MeshRenderer", "id": "r", "fields": {"materials": ["materials/Solid.json"]}},
            {"type": "TwistOutPut", "fields": {"outPutMeshRenderer": {"ref": "r"}}}]})"))
                      ->GetComponent<TwistOutPut>();
    }
    // The product's colour reaches the rating through its material, not through an argument. The
    // customer lives on the stack, so the rating has to arrive before ServeProduct returns.
    float Serve(Color productColor, Color request) {
        product->outPutMeshRenderer->sharedMaterial()->SetColor("_MainColor", productColor);
        Customer customer(*product, request);
        product->ServeProduct(&customer);
        return customer.rate;
    }

    TwistOutPut* product = nullptr;
};

TEST_F(ServeTest, ProductsWithoutSaturationRateAsAWhiteOneAgainstAnyRequest) {
    const Color red(1, 0, 0, 1);
    const Color cyan(0, 1, 1, 1);
    struct Case {
        Color product, request;
    } cases[] = {
        {Color::white(), red},
        {Color(0.5f, 0.5f, 0.5f, 1), red},  // cyan and red under an even mix
        {Color(0.5f, 0.5f, 0.5f, 1), cyan},
        {Color(0.1f, 0.1f, 0.1f, 1), red},
        {Color::black(), red},
    };
    for (const Case& c : cases) {
        // The range starts inverted, so the first rating sets both ends; twenty serves then show
        // the spread of a rating that may differ from one serve to the next.
        float lo = 100.0f, hi = 0.0f;
        for (int i = 0; i < 20; ++i) {
            const float rate = Serve(c.product, c.request);
            lo = std::min(lo, rate);
            hi = std::max(hi, rate);
        }
        EXPECT_GE(lo, 30.0f) << c.product.r;
        // By hue alone white scores 100 against red, far above this limit, so a fall back to the
        // hue rating shows here.
        EXPECT_LT(hi, 60.0f) << "grey " << c.product.r << " rated by its hue";
    }
}

TEST_F(ServeTest, ColouredProductsKeepTheHueRating) {
    const Color red(1, 0, 0, 1);
    EXPECT_FLOAT_EQ(Serve(Color(0.5f, 0, 0, 1), red), 100.0f);
    EXPECT_FLOAT_EQ(Serve(Color(0.5f, 0.25f, 0.25f, 1), red), 99.5f);
    // Cyan's hue lies half a turn from red: 100 * (1 - 0.5) = 50.
    EXPECT_NEAR(Serve(Color(0, 1, 1, 1), red), 50.0f, 1e-4f);
}

}  // namespace
