// Texts that follow the interface language. Every window of the programs derives through
// Retranslating<> and sets its texts in RetranslateUi(), which runs once from the window's
// constructor (call it there) and again on every language switch.
#pragma once

#include <QEvent>

namespace tarvo {

template <class Base>
class Retranslating : public Base {
public:
  using Base::Base;

protected:
  // Sets every caption, label and list text of the window from tr().
  virtual void RetranslateUi() = 0;

  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    Base::changeEvent(event);
  }
};

}  // namespace tarvo
