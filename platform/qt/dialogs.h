#pragma once
// Message boxes and file choosers behind one seam, so that tests can answer
// them from a script instead of waiting on a modal window.

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace vantorel {

enum class QuestionIcon { question, warning };

class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void show_info(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void show_warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void show_error(QWidget* parent, const QString& title, const QString& text) = 0;
    // A yes/no question; true for yes. "否" is the default button: every
    // question asked is a delete, so a stray Enter must never confirm one.
    virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& text,
                            QuestionIcon icon = QuestionIcon::question) = 0;
    // A question with buttons of its own, left to right; the index of the
    // one pressed. Enter presses `default_button`; Escape, and closing the
    // box, press the last one, which must be the one that does nothing.
    virtual int ask_choice(QWidget* parent, const QString& title, const QString& text,
                           const QStringList& buttons, int default_button) = 0;
    // The folder chooser, with `title` or the default one, opened at
    // `start_folder` (or where the toolkit likes when empty); nothing when
    // cancelled. Chosen paths have the system's separators.
    virtual std::optional<QString> choose_folder(QWidget* parent, const QString& title = {},
                                                 const QString& start_folder = {}) = 0;
    // A save dialog. `filters` in Qt's form ("CSV 文件 (*.csv);;..."),
    // `default_suffix` without the dot. Nothing when cancelled; the chosen
    // path has the system's separators.
    virtual std::optional<QString> choose_save_file(QWidget* parent, const QString& filters,
                                                    const QString& default_suffix) = 0;
};

// The extension of a save dialog's file type ("json" for "JSON 文件 (*.json)"),
// or nothing for a type of any file ("*.*").
std::optional<QString> filter_suffix(const QString& filter);

// The real dialogs, as modal Qt windows.
class QtDialogs final : public Dialogs {
public:
    void show_info(QWidget* parent, const QString& title, const QString& text) override;
    void show_warning(QWidget* parent, const QString& title, const QString& text) override;
    void show_error(QWidget* parent, const QString& title, const QString& text) override;
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text,
                    QuestionIcon icon) override;
    int ask_choice(QWidget* parent, const QString& title, const QString& text,
                   const QStringList& buttons, int default_button) override;
    std::optional<QString> choose_folder(QWidget* parent, const QString& title,
                                         const QString& start_folder) override;
    std::optional<QString> choose_save_file(QWidget* parent, const QString& filters,
                                            const QString& default_suffix) override;
};

}  // namespace vantorel
