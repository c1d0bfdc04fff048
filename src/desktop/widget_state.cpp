/*
 * Copies a control's state into its Qt widget one property at a time, with PushProperty choosing
 * the helper. Most cases check the types of both control and widget, and a pair that does not fit
 * is left untouched. The widget's signals are blocked during the write, so a pushed value does not
 * come back as the user's input. Colours are rebuilt from the supplied palette each time, which
 * brings the original look back when the model clears a colour.
 */
#include "desktop/widget_state.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalBlocker>

#include "forms/buttons.h"
#include "forms/combo_box.h"
#include "forms/edit.h"
#include "forms/simple_controls.h"

namespace desktop {
namespace {

using forms::Property;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The value is read as red, green, blue and given full alpha: 0x112233 becomes 0xFF112233.
QColor ColorOf(forms::Rgb rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb) | 0xFF000000u); }

Qt::Alignment AlignmentOf(forms::Alignment alignment) {
  switch (alignment) {
    case forms::Alignment::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case forms::Alignment::Center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case forms::Alignment::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

void PushColors(const forms::Control& control, QWidget& widget, const QPalette& base) {
  QPalette palette = base;
  // A read-only field the window gives no colour of its own reads as a display, on the
  // window's face, as the desktop's read-only edits do.
  const auto* edit = dynamic_cast<const forms::Edit*>(&control);
  if (!control.Color() && edit != nullptr && edit->ReadOnly()) {
    palette.setColor(QPalette::Base, base.color(QPalette::Window));
  }
  if (const auto color = control.Color()) {
    // Different widgets take their background from different roles: entry fields from Base, labels
    // and panels from Window, push buttons from Button.
    palette.setColor(QPalette::Base, ColorOf(*color));
    palette.setColor(QPalette::Window, ColorOf(*color));
    palette.setColor(QPalette::Button, ColorOf(*color));
  }
  // The Disabled group is left out, so a disabled widget keeps the palette's own text colour
  // instead of looking active.
  if (const auto color = control.FontColor()) {
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
      palette.setColor(QPalette::Active, role, ColorOf(*color));
      palette.setColor(QPalette::Inactive, role, ColorOf(*color));
    }
  }
  widget.setPalette(palette);
  // A label or panel paints its own background only when the model gives it one.
  if (qobject_cast<QLineEdit*>(&widget) == nullptr) {
    widget.setAutoFillBackground(control.Color().has_value());
  }
}

void PushCaption(const forms::Control& control, QWidget& widget, QLabel* caption) {
  const QString text = Text(control.Caption());
  // An edit has its caption only in the label beside it, while labels, buttons and group boxes
  // also carry it themselves.
  if (caption != nullptr) caption->setText(text);
  if (auto* label = qobject_cast<QLabel*>(&widget)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
    button->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
    group->setTitle(text);
  }
}

void PushCombo(const forms::ComboBox& combo, QComboBox& widget, Property property) {
  // Clearing the list also loses the selection, so a change of items goes on to restore the index
  // and text below.
  if (property == Property::Items) {
    widget.clear();
    for (const std::string& item : combo.Items()) widget.addItem(Text(item));
  }
  // The index goes first because setting it overwrites an editable box's text. With index -1 and
  // text "abc", the box is emptied here and then gets "abc" back.
  widget.setCurrentIndex(combo.ItemIndex());
  if (widget.isEditable() && widget.currentText() != Text(combo.Text())) {
    widget.setEditText(Text(combo.Text()));
  }
}

void PushEditText(const forms::Edit& edit, QLineEdit& widget) {
  const QString text = Text(edit.Text());
  // Setting the text moves the cursor to the end and drops the selection and undo history, so
  // equal text is left alone, as when the model echoes what was just typed.
  if (widget.text() != text) widget.setText(text);
}

}  // namespace

void PushProperty(const forms::Control& control, QWidget& widget, QLabel* caption,
                  const QPalette& palette, Property property) {
  // This blocks only the widget's own signals; its children, siblings and caption label still send
  // theirs.
  const QSignalBlocker blocker(&widget);
  auto* line = qobject_cast<QLineEdit*>(&widget);
  const auto* edit = dynamic_cast<const forms::Edit*>(&control);
  switch (property) {
    case Property::Text:
      if (line != nullptr && edit != nullptr) PushEditText(*edit, *line);
      if (const auto* combo = dynamic_cast<const forms::ComboBox*>(&control)) {
        if (auto* box = qobject_cast<QComboBox*>(&widget)) PushCombo(*combo, *box, property);
      }
      break;
    case Property::Items:
    case Property::ItemIndex:
      if (const auto* combo = dynamic_cast<const forms::ComboBox*>(&control)) {
        if (auto* box = qobject_cast<QComboBox*>(&widget)) PushCombo(*combo, *box, property);
      }
      break;
    case Property::Caption:
      PushCaption(control, widget, caption);
      break;
    case Property::Hint:
      widget.setToolTip(Text(control.Hint()));
      break;
    case Property::Enabled:
      widget.setEnabled(control.Enabled());
      if (caption != nullptr) caption->setEnabled(control.Enabled());
      break;
    case Property::Visible:
      widget.setVisible(control.Visible());
      if (caption != nullptr) caption->setVisible(control.Visible());
      break;
    case Property::ReadOnly:
      if (line != nullptr && edit != nullptr) line->setReadOnly(edit->ReadOnly());
      // Being read-only also affects the background, so the colours are worked out again.
      PushColors(control, widget, palette);
      break;
    case Property::Color:
    case Property::FontColor:
      PushColors(control, widget, palette);
      break;
    case Property::Alignment:
      if (line != nullptr && edit != nullptr)
        line->setAlignment(AlignmentOf(edit->TextAlignment()));
      break;
    case Property::MaxLength:
      if (line != nullptr && edit != nullptr) {
        // Zero or less means no limit in the model; 32767 is QLineEdit's own default maximum.
        line->setMaxLength(edit->MaxLength() > 0 ? edit->MaxLength() : 32767);
      }
      break;
    case Property::Checked:
      if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        if (const auto* box = dynamic_cast<const forms::CheckBox*>(&control)) {
          button->setChecked(box->Checked());
        } else if (const auto* radio = dynamic_cast<const forms::RadioButton*>(&control)) {
          // Checking an auto-exclusive radio button makes Qt uncheck its siblings, whose signals
          // are not blocked here.
          button->setChecked(radio->Checked());
        }
      }
      break;
    case Property::Date:
      if (const auto* picker = dynamic_cast<const forms::DatePicker*>(&control)) {
        if (auto* date_edit = qobject_cast<QDateEdit*>(&widget)) {
          const std::chrono::year_month_day date = picker->Date();
          // A chrono month or day converts explicitly to unsigned but not to int, hence the two
          // casts.
          date_edit->setDate(QDate(static_cast<int>(date.year()),
                                   static_cast<int>(static_cast<unsigned>(date.month())),
                                   static_cast<int>(static_cast<unsigned>(date.day()))));
        }
      }
      break;
    case Property::Scroll: {
      // findChildren searches all levels below the widget but leaves out the widget itself, so it
      // is added when it scrolls too. The scroll bars are separate objects, so their signals still
      // move the contents despite the blocker.
      QList<QAbstractScrollArea*> areas = widget.findChildren<QAbstractScrollArea*>();
      if (auto* own = qobject_cast<QAbstractScrollArea*>(&widget)) areas.prepend(own);
      for (QAbstractScrollArea* area : areas) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
      }
      break;
    }
    case Property::Range:
    case Property::Position:
      if (const auto* progress = dynamic_cast<const forms::ProgressBar*>(&control)) {
        if (auto* bar = qobject_cast<QProgressBar*>(&widget)) {
          // The range must come first, because the bar ignores a value outside its current one:
          // moving from 0-100 to 0-500 with position 300, the reverse order would lose the 300.
          bar->setRange(progress->Min(), progress->Max());
          bar->setValue(progress->Position());
        }
      }
      break;
    // CurrentRow lands here although kShownProperties lists it, so pushing it through this
    // function changes nothing.
    default:
      break;
  }
}

}  // namespace desktop
