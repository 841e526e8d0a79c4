#include "shop/CustomerPool.h"

namespace silicone {

ENG_REGISTER(CustomerPool)

}  // namespace silicone
