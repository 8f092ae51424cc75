#pragma once
// The viewer's screens, created in their fixed order as children of the main window.

namespace tarvo {

class TDataTop;
class TPartviewMainForm;

// Creates the data modules and screens of the start mode inside the main window. In start mode 4
// only the linkage screens exist; in every other mode the top screen comes last and stays open.
void CreateScreens(TPartviewMainForm& mainForm, TDataTop& top);

}  // namespace tarvo
