#pragma once
// The splash window: the logo while the viewer starts, or a short progress text ("Processing")
// while the top screen searches.

#include <QWidget>

class QLabel;

namespace tarvo {

class TFormSplash : public QWidget {
  Q_OBJECT
public:
  explicit TFormSplash(QWidget* centreOn = nullptr);
  ~TFormSplash() override;

  // Loads "Logo.jpg" from the program folder and shows it at its own size. A picture that cannot be
  // loaded is reported through the prompter and start-up goes on without it.
  void ShowLogo();
  // Shows `text` in a 300 x 50 panel instead of the picture.
  void ShowProgressMessage(const QString& text);

  static QString LogoPath();

private:
  void CentreAndPaint();

  QWidget* centreOn_;
  QLabel* picture_;
  QLabel* message_;
};

// The process-wide splash window, or null; cleared when the window is destroyed.
extern TFormSplash* FormSplash;

}  // namespace tarvo
