#pragma once

#include <QPalette>

#include "forms/control.h"

class QLabel;
class QWidget;

namespace desktop {

// Writes one property of the control into its widget (and into the label beside it), over the
// palette the .ui gave the widget. Grids and menus are the view's own business.
void PushProperty(const forms::Control& control, QWidget& widget, QLabel* caption,
                  const QPalette& palette, forms::Property property);

// The properties a widget shows, in the order a first push writes them.
inline constexpr forms::Property kShownProperties[] = {
    forms::Property::Items,      forms::Property::ItemIndex, forms::Property::Text,
    forms::Property::Caption,    forms::Property::Hint,      forms::Property::Enabled,
    forms::Property::Visible,    forms::Property::ReadOnly,  forms::Property::Color,
    forms::Property::Alignment,  forms::Property::MaxLength, forms::Property::Checked,
    forms::Property::Date,       forms::Property::Range,     forms::Property::Position,
    forms::Property::CurrentRow,
};

}  // namespace desktop
