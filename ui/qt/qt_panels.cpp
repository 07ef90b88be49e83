/*
 * Shows message boxes and file dialogs without blocking and hands each result to a callback. Each
 * QtPanels method creates a dialog that deletes itself on close, wraps the callback in a OneAnswer
 * and connects it to both `destroyed` and `finished` before calling open(). Whichever signal comes
 * first delivers the answer inside App::update, and the later one does nothing. A save first
 * passes through SavePanelDialog::accept, which settles the final name and the replace question;
 * that question alone blocks, in exec().
 */
#include "ui/qt/qt_panels.h"

#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "base/fill_placeholders.h"
#include "ui/qt/host_window.h"
#include "ui/window.h"

namespace ui::qt {
namespace {

// Null when the platform window is not a HostWindow; the dialog then opens without a parent.
QWidget* parent_widget(Window& window) {
  auto* host = dynamic_cast<HostWindow*>(window.platform_window());
  return host ? host->widget() : nullptr;
}

QString text_of(const std::string& text) { return QString::fromStdString(text); }

std::filesystem::path path_of(const QString& text) { return std::filesystem::path(text.toStdString()); }

// Hands the answer over inside an update, once: a dialog destroyed unanswered (its window
// closed) answers `dismissed`.
template <typename Value>
class OneAnswer {
 public:
  OneAnswer(App& app, std::function<void(std::optional<Value>)> answer)
      : state_(std::make_shared<State>(State{&app, std::move(answer), false})) {}
  void operator()(std::optional<Value> value) const {
    if (state_->answered) return;
    // Set before the callback runs: if the callback leads to the dialog's destruction, the nested
    // call must find the question already answered.
    state_->answered = true;
    state_->app->update([&](App&) { state_->answer(std::move(value)); });
  }
  void watch(QObject* dialog) const {
    // The lambda keeps its own copy because the OneAnswer in the calling method is gone by then.
    // It does not touch the dialog, which is already being destroyed when this signal comes.
    QObject::connect(dialog, &QObject::destroyed, [copy = *this] { copy(std::nullopt); });
  }

 private:
  struct State {
    // Not owned; the App must outlive every dialog still waiting for an answer.
    App* app;
    std::function<void(std::optional<Value>)> answer;
    bool answered;
  };
  // Shared by all copies, so an answer given through one connection silences the other.
  std::shared_ptr<State> state_;
};

QMessageBox::Icon icon_of(PromptLevel level) {
  switch (level) {
    case PromptLevel::Warning: return QMessageBox::Warning;
    case PromptLevel::Critical: return QMessageBox::Critical;
    case PromptLevel::Info: break;
  }
  return QMessageBox::Information;
}

QMessageBox::ButtonRole role_of(PromptButton::Role role) {
  switch (role) {
    case PromptButton::Role::Confirm: return QMessageBox::AcceptRole;
    case PromptButton::Role::Cancel: return QMessageBox::RejectRole;
    case PromptButton::Role::Plain: break;
  }
  return QMessageBox::ActionRole;
}

// True only when the replace button was clicked. Cancel is both the default and the escape button,
// so Enter on the untouched box, Escape and closing it all keep the existing file. The message
// names the file without its folder: "a.txt" for "/tmp/a.txt".
bool ask_replace(QWidget* parent, const std::filesystem::path& path, const ReplaceQuestion& question) {
  QMessageBox box(QMessageBox::Warning, QString(), QString(), QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  box.setText(text_of(fill_placeholders(question.message, {{"name", path.filename().string()}})));
  QPushButton* replace = box.addButton(text_of(question.replace), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(text_of(question.cancel), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == replace;
}

}  // namespace

SavePanelDialog::SavePanelDialog(QWidget* parent, const SavePanelOptions& options)
    : QFileDialog(parent), options_(options) {
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  // The replace question is ours, asked after the extension is set.
  setOption(QFileDialog::DontConfirmOverwrite);
  setOption(QFileDialog::DontUseNativeDialog);
  if (!options.folder.empty()) setDirectory(text_of(options.folder.string()));
  if (!options.suggested_name.empty()) selectFile(text_of(options.suggested_name));
  // Reads the member copy of the options, as the constructor's argument may be gone when the
  // question is asked. A caller can assign another function to answer without a message box.
  confirm_replace = [this](const std::filesystem::path& path) {
    return ask_replace(this, path, options_.replace_question);
  };
}

void SavePanelDialog::accept() {
  const QStringList typed = selectedFiles();
  if (typed.isEmpty() || typed.front().isEmpty()) return;
  // The extension comes before the checks below, so they look at the name that will be returned.
  // If "txt" is required and "notes" is typed, it is "notes.txt" that is tested for existence.
  const std::filesystem::path path = with_required_extension(path_of(typed.front()), options_);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return QFileDialog::accept();  // into the folder
  // Declining the replacement returns without closing, so the user can type another name.
  if (std::filesystem::exists(path, error) && !confirm_replace(path)) return;
  // Stored before accept(), which emits `finished`, whose handler reads chosen().
  chosen_ = path;
  // Goes past QFileDialog::accept, which would judge the typed name again, without the extension
  // set above.
  QDialog::accept();
}

// Answers with the index of the clicked button in `prompt.buttons`, or with none if no listed
// button was clicked.
void QtPanels::prompt(Window& window, Prompt prompt, PromptAnswer answer) {
  auto* box = new QMessageBox(parent_widget(window));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->setIcon(icon_of(prompt.level));
  // Plain text only: names typed by users or assistants show as typed.
  box->setTextFormat(Qt::PlainText);
  box->setText(text_of(prompt.detail.empty() ? prompt.message : prompt.message + "\n\n" + prompt.detail));
  // Kept in the prompt's order, because QMessageBox arranges its buttons by role and platform.
  // With Save, Discard and Cancel, choosing Cancel answers 2 wherever it is drawn.
  std::vector<QAbstractButton*> buttons;
  for (const PromptButton& button : prompt.buttons) {
    QPushButton* made = box->addButton(text_of(button.label), role_of(button.role));
    // Escape then counts as a click on this button and answers its index, not none.
    if (button.role == PromptButton::Role::Cancel) box->setEscapeButton(made);
    buttons.push_back(made);
  }
  const OneAnswer<std::size_t> once(window.app(), std::move(answer));
  once.watch(box);
  QObject::connect(box, &QMessageBox::finished, [box, buttons, once](int) {
    const auto it = std::find(buttons.begin(), buttons.end(), box->clickedButton());
    if (it == buttons.end()) return once(std::nullopt);
    once(static_cast<std::size_t>(it - buttons.begin()));
  });
  box->open();
}

void QtPanels::open_panel(Window& window, OpenPanelOptions options, OpenPanelAnswer answer) {
  auto* dialog = new QFileDialog(parent_widget(window));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  // A folder picker only when files are excluded; with both allowed, the dialog picks files.
  // `multiple` matters just for files.
  if (options.folders && !options.files) {
    dialog->setFileMode(QFileDialog::Directory);
  } else {
    dialog->setFileMode(options.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  if (!options.folder.empty()) dialog->setDirectory(text_of(options.folder.string()));
  if (!options.button_text.empty()) dialog->setLabelText(QFileDialog::Accept, text_of(options.button_text));
  const OneAnswer<std::vector<std::filesystem::path>> once(window.app(), std::move(answer));
  once.watch(dialog);
  QObject::connect(dialog, &QFileDialog::finished, [dialog, once](int result) {
    // Cancelling answers none, which keeps it distinct from a list of paths.
    if (result != QDialog::Accepted) return once(std::nullopt);
    std::vector<std::filesystem::path> paths;
    for (const QString& file : dialog->selectedFiles()) paths.push_back(path_of(file));
    once(std::move(paths));
  });
  dialog->open();
}

void QtPanels::save_panel(Window& window, SavePanelOptions options, SavePanelAnswer answer) {
  auto* dialog = new SavePanelDialog(parent_widget(window), options);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  const OneAnswer<std::filesystem::path> once(window.app(), std::move(answer));
  once.watch(dialog);
  QObject::connect(dialog, &QFileDialog::finished, [dialog, once](int result) {
    // Passes on the name accept() stored, since selectedFiles() would give the typed one.
    once(result == QDialog::Accepted ? dialog->chosen() : std::nullopt);
  });
  dialog->open();
}

}  // namespace ui::qt
