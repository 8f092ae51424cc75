// "Job List": the jobs a job search found, newest update first, in a grid of 9 columns (7 in the
// home market). "&Open" reads the selected job back and shows the top screen, "Parts &List" reads
// it back and shows the parts list, "Delete" deletes it after asking; these three are enabled
// only while the list has rows. A double click opens. "&Close" shows the top screen. The window
// closes after each of them and is freed with its sub-window.
#pragma once

#include "common/retranslate.h"
#include "viewer/partslist/tdatajobs.h"

#include <QWidget>

#include <vector>

class QPushButton;

namespace tarvo {

class TDataJobs;
class TDataTop;
class TGridModel;
class TGridView;
class TScreenRouter;

class TFormJobList : public Retranslating<QWidget> {
  Q_OBJECT
public:
  TFormJobList(const TDataTop& top, TDataJobs& jobs, TScreenRouter& router, QWidget* parent = nullptr);

  // Fills the list from a job search by job ID and remark (trimmed); the number of rows.
  int Search(const QString& jobId, const QString& remark);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const std::vector<TJobListRow>& Rows() const { return rows_; }

  void DeleteJob();
  // "&Open" (toPartsList false) and "Parts &List": true when the job was read back.
  bool OpenJob(bool toPartsList);
  void CloseList();

protected:
  void RetranslateUi() override;

private:
  // Controls (names of the screen definition; each is its object name, which is how tests reach
  // them).
  TGridView* wJobList = nullptr;
  QPushButton* DeleteBtn = nullptr;
  QPushButton* OpenBtn = nullptr;
  QPushButton* PartsListBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

  void Fill(int select);
  void EnableButtons();
  std::string SelectedJob() const;
  void CloseWindow();

  const TDataTop& top_;
  TDataJobs& jobs_;
  TScreenRouter& router_;
  bool home_;
  TGridModel* model_ = nullptr;
  std::vector<TJobListRow> rows_;
};

}  // namespace tarvo
