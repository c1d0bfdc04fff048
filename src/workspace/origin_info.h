#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/calculation_sheet.h"

namespace window {
class TFormPrincipal;
}

namespace workspace {

// The texts of the boxes that tell the ICMS rates by the product's origin at the store, in the
// order shown; none for the stores without such rates.
std::vector<std::string> OriginInfoTexts(std::string_view store_key, std::string_view filo,
                                         std::string_view product_label,
                                         const engine::ProductClass& product_class);

// Shows those boxes for the product just loaded, one information box each.
void ShowOriginInfo(window::TFormPrincipal& window);

}  // namespace workspace
