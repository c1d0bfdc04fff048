#pragma once

#include <string_view>

#include "engine/calculation_sheet.h"

// The classes of products that are taxed, charged and priced apart from the other parts:
// recognised from words in the product's name and manufacturer and from its class code.
namespace engine {

// The flags of a product row. The words are matched case-sensitively, anywhere in the label
// "Nome Fabricante" (so a manufacturer's name classifies too), except tyres and tubes, which
// the name has to begin with.
ProductClass DeriveProductClass(std::string_view nome, std::string_view fabricante, int classe_id);

// The sales commission in percent, by the product's name, its class name and the promotional
// band of its code. No rate is defined for a code below 0 or of 9999999 and above: those get 0,
// so that a stray code never earns a commission.
double CommissionRate(int code, std::string_view nome, std::string_view classe);

// Tyres, tubes, grease and oil, bicycles and assembly kits: the classes with their own ratios
// between the payment terms and their own counter prices.
bool IsSpecialPriceClass(const ProductClass& product_class);

}  // namespace engine
