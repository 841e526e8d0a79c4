// What serving a product needs of a customer (CharacterControllerGame implements it).
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace silicone {

class ProductCustomer {
public:
    virtual ~ProductCustomer() = default;

    // The customer's component, for weak handles and its position.
    virtual eng::Component& CustomerComponent() = 0;
    virtual eng::Color RequestColor() const = 0;
    // The customer has been given a product already.
    virtual bool GiveColorColorBool() const = 0;
    // Pays above 85 and shows the rate.
    virtual void GiveColor(float rate) = 0;
    // The outline of the customer's character model.
    virtual void SetHighlight(bool on) = 0;
    // The world scale of the toy the customer carries away, which a product handed over shrinks to on
    // its way; 0 keeps the product's size.
    virtual float CarriedToyScale() const { return 0.0f; }

    static ProductCustomer* Of(eng::Component* c) { return dynamic_cast<ProductCustomer*>(c); }
};

}  // namespace silicone
