// The top screen's controls as the tests reach them: by their object names.
#pragma once

#include "viewer/controls.h"
#include "viewer/startup/tformtop.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace tarvo::testing {

// Each pointer member is filled once, when a TopControls is built, by looking up the control of
// the same object name on the form. Later lookups are member reads rather than new searches, so a
// test should build a fresh one if it needs controls the form creates afterwards.
struct TopControls {
  // The form is held by reference, so a TopControls, and any pointer taken from it, must not be
  // used after the form is destroyed.
  explicit TopControls(const TFormTop& f) : form(f) {}
  // This reference must stay declared above every pointer member. Members are initialised in
  // declaration order, and each default initialiser below reads form; moved lower, it would be
  // read before it is bound.
  const TFormTop& form;
  // The pointers are const, so a member cannot be reassigned. The type argument of each lookup
  // must match the real class of the named control, because the member's type is taken from it.
  QLineEdit* const wVDS = test::Control<QLineEdit>(form, "wVDS");
  QLineEdit* const wVIS3 = test::Control<QLineEdit>(form, "wVIS3");
  QLineEdit* const wCategory = test::Control<QLineEdit>(form, "wCategory");
  QLineEdit* const wCustomer = test::Control<QLineEdit>(form, "wCustomer");
  QLineEdit* const wSection = test::Control<QLineEdit>(form, "wSection");
  QLineEdit* const wPName = test::Control<QLineEdit>(form, "wPName");
  QLineEdit* const wDCode = test::Control<QLineEdit>(form, "wDCode");
  QLineEdit* const wPNo = test::Control<QLineEdit>(form, "wPNo");
  QLineEdit* const wJID = test::Control<QLineEdit>(form, "wJID");
  QLineEdit* const wRemark = test::Control<QLineEdit>(form, "wRemark");
  // These are read-only text controls, typed as QLabel so a test can read their text directly.
  QLabel* const wCarName = test::Control<QLabel>(form, "wCarName");
  QLabel* const wEngine = test::Control<QLabel>(form, "wEngine");
  QLabel* const wCC = test::Control<QLabel>(form, "wCC");
  QLabel* const wMission = test::Control<QLabel>(form, "wMission");
  QLabel* const wBody = test::Control<QLabel>(form, "wBody");
  QLabel* const wDoor = test::Control<QLabel>(form, "wDoor");
  QLabel* const wGrade = test::Control<QLabel>(form, "wGrade");
  QLabel* const wExtCol = test::Control<QLabel>(form, "wExtCol");
  QLabel* const wIntCol = test::Control<QLabel>(form, "wIntCol");
  QLabel* const wAirCon = test::Control<QLabel>(form, "wAirCon");
  QLabel* const wMSC = test::Control<QLabel>(form, "wMSC");
  // The two radio buttons, which a test can check or read.
  QRadioButton* const RBTypeL = test::Control<QRadioButton>(form, "RBTypeL");
  QRadioButton* const RBTypeR = test::Control<QRadioButton>(form, "RBTypeR");
  // Push buttons, which a test can click or read the enabled state of by the member of the same
  // name.
  QPushButton* const CarNameBtn = test::Control<QPushButton>(form, "CarNameBtn");
  QPushButton* const ClearBtn = test::Control<QPushButton>(form, "ClearBtn");
  QPushButton* const AICBtn = test::Control<QPushButton>(form, "AICBtn");
  QPushButton* const SubMenuBtn = test::Control<QPushButton>(form, "SubMenuBtn");
  QPushButton* const HelpBtn = test::Control<QPushButton>(form, "HelpBtn");
  QPushButton* const ExitBtn = test::Control<QPushButton>(form, "ExitBtn");
  QPushButton* const SearchBtn = test::Control<QPushButton>(form, "SearchBtn");
  QPushButton* const AllSectionBtn = test::Control<QPushButton>(form, "AllSectionBtn");
  QPushButton* const JobSrchBtn = test::Control<QPushButton>(form, "JobSrchBtn");
  QPushButton* const PrevSrchBtn = test::Control<QPushButton>(form, "PrevSrchBtn");
  QPushButton* const BookmarkBtn = test::Control<QPushButton>(form, "BookmarkBtn");
  QPushButton* const PicListBtn = test::Control<QPushButton>(form, "PicListBtn");
  QPushButton* const DCodeSearchBtn = test::Control<QPushButton>(form, "DCodeSearchBtn");
  QPushButton* const JobBtn = test::Control<QPushButton>(form, "JobBtn");
  QPushButton* const BltnBtn = test::Control<QPushButton>(form, "BltnBtn");
  QPushButton* const LinkBtn = test::Control<QPushButton>(form, "LinkBtn");
  QPushButton* const OtherBtn = test::Control<QPushButton>(form, "OtherBtn");
  // Group boxes and a frame, reachable as containers, for example to read their enabled or visible
  // state as a whole.
  QGroupBox* const VehicleGroup = test::Control<QGroupBox>(form, "VehicleGroup");
  QGroupBox* const SearchGroup = test::Control<QGroupBox>(form, "SearchGroup");
  QGroupBox* const JobGroup = test::Control<QGroupBox>(form, "JobGroup");
  QFrame* const PanelAIC = test::Control<QFrame>(form, "PanelAIC");
  // The two menus are looked up on the form by object name, like every other control.
  QMenu* const SubMenu = test::Control<QMenu>(form, "SubMenu");
  QMenu* const LinkMenu = test::Control<QMenu>(form, "LinkMenu");
};

// Ui(form).wVDS: the control of that name.
inline TopControls Ui(const TFormTop& form) { return TopControls(form); }

}  // namespace tarvo::testing
