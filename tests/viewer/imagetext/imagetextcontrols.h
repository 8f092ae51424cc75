// The illustration screen's controls as the tests reach them: by their object names.
#pragma once

#include "viewer/controls.h"

#include "common/grid/gridview.h"
#include "viewer/browse/imagetextpicture.h"
#include "viewer/browse/tformimagetext.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>

namespace tarvo::test {

// Each pointer is looked up once, when the struct is built, through test::Control with the object
// name and the expected type. The pointers are const, so a struct keeps what it found at that
// moment, and a later Ui(form) call does a new lookup.
struct ImageTextControls {
  // Only a reference to the form is kept, so the form must outlive the struct. Ui returns it by
  // value, and the tests use it within one expression.
  explicit ImageTextControls(const TFormImageText& f) : form(f) {}
  // This field must stay declared before the pointers. Default member initializers run in
  // declaration order, so every Control call below reads a reference that is already bound. Moved
  // after them, the calls would read an unbound reference.
  const TFormImageText& form;
  QComboBox* const SelectCmb = test::Control<QComboBox>(form, "SelectCmb");
  QPushButton* const EllipsisBtn = test::Control<QPushButton>(form, "EllipsisBtn");
  QPushButton* const AddRefBtn = test::Control<QPushButton>(form, "AddRefBtn");
  QPushButton* const AICBtn = test::Control<QPushButton>(form, "AICBtn");
  QPushButton* const OriginalBtn = test::Control<QPushButton>(form, "OriginalBtn");
  QPushButton* const PNoBtn = test::Control<QPushButton>(form, "PNoBtn");
  QPushButton* const BookmarkBtn = test::Control<QPushButton>(form, "BookmarkBtn");
  QPushButton* const PartBltnBtn = test::Control<QPushButton>(form, "PartBltnBtn");
  QPushButton* const ServiceBltnBtn = test::Control<QPushButton>(form, "ServiceBltnBtn");
  QPushButton* const MemoBtn = test::Control<QPushButton>(form, "MemoBtn");
  QPushButton* const ListBtn = test::Control<QPushButton>(form, "ListBtn");
  QPushButton* const TopBtn = test::Control<QPushButton>(form, "TopBtn");
  QPushButton* const BackBtn = test::Control<QPushButton>(form, "BackBtn");
  QToolButton* const PrevBtn = test::Control<QToolButton>(form, "PrevBtn");
  QToolButton* const NextBtn = test::Control<QToolButton>(form, "NextBtn");
  QToolButton* const HelpBtn = test::Control<QToolButton>(form, "HelpBtn");
  QToolButton* const PrintBtn = test::Control<QToolButton>(form, "PrintBtn");
  QCheckBox* const wMatchOn = test::Control<QCheckBox>(form, "wMatchOn");
  // The picture and the grid are looked up by the project's own widget types rather than by Qt's,
  // so tests reach their methods, such as MapFromPicture and CellRect.
  TImageTextPicture* const SectImg = test::Control<TImageTextPicture>(form, "SectImg");
  QSplitter* const Splitter1 = test::Control<QSplitter>(form, "Splitter1");
  TGridView* const Grid = test::Control<TGridView>(form, "Grid");
  // Menus and actions are reached with the same lookup as the buttons, by type and object name.
  QMenu* const MenuPrint = test::Control<QMenu>(form, "MenuPrint");
  QMenu* const MenuAddRef = test::Control<QMenu>(form, "MenuAddRef");
  QMenu* const MenuBookmark = test::Control<QMenu>(form, "MenuBookmark");
  QAction* const ImageTextItem = test::Control<QAction>(form, "ImageTextItem");
  QAction* const ImageOnlyItem = test::Control<QAction>(form, "ImageOnlyItem");
  QAction* const TextOnlyItem = test::Control<QAction>(form, "TextOnlyItem");
  QAction* const CopyItem = test::Control<QAction>(form, "CopyItem");
  QAction* const PicIdxItem = test::Control<QAction>(form, "PicIdxItem");
  QAction* const AllIdxItem = test::Control<QAction>(form, "AllIdxItem");
  QAction* const BookmarkSrchItem = test::Control<QAction>(form, "BookmarkSrchItem");
  QAction* const BookmarkAddItem = test::Control<QAction>(form, "BookmarkAddItem");
};

// Ui(form).Grid: the control of that name.
inline ImageTextControls Ui(const TFormImageText& form) { return ImageTextControls(form); }

}  // namespace tarvo::test
