#pragma once
// A scripted stand-in for the dialog seam: records every box and answers
// from queues set up by the test. An unscripted question answers no, an
// unscripted choice takes its default button and an unscripted chooser is
// cancelled, so a test never blocks.

#include <QString>
#include <deque>
#include <vector>

#include "platform/qt/dialogs.h"

namespace vantorel::testing {

struct ShownBox {
    QString kind;  // "info", "warning", "error", "question", "warning-question", "choice"
    QString title;
    QString text;
    QStringList buttons = {};  // of a choice
};

class ScriptedDialogs final : public Dialogs {
public:
    std::vector<ShownBox> shown;
    std::deque<bool> answers;
    std::deque<int> choices;  // button indexes; an unscripted choice takes the default
    std::deque<std::optional<QString>> chosen_paths;

    void show_info(QWidget*, const QString& title, const QString& text) override {
        shown.push_back({"info", title, text});
    }
    void show_warning(QWidget*, const QString& title, const QString& text) override {
        shown.push_back({"warning", title, text});
    }
    void show_error(QWidget*, const QString& title, const QString& text) override {
        shown.push_back({"error", title, text});
    }
    bool ask_yes_no(QWidget*, const QString& title, const QString& text,
                    QuestionIcon icon) override {
        shown.push_back(
            {icon == QuestionIcon::warning ? "warning-question" : "question", title, text});
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int ask_choice(QWidget*, const QString& title, const QString& text, const QStringList& buttons,
                   int default_button) override {
        shown.push_back({"choice", title, text, buttons});
        if (choices.empty()) {
            return default_button;
        }
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }
    // The chooser's start folder is kept as its text.
    std::optional<QString> choose_folder(QWidget*, const QString& title,
                                         const QString& start_folder) override {
        shown.push_back({"folder", title, start_folder});
        return next_path();
    }
    std::optional<QString> choose_save_file(QWidget*, const QString& filters,
                                            const QString& suffix) override {
        shown.push_back({"save", filters, suffix});
        return next_path();
    }

private:
    std::optional<QString> next_path() {
        if (chosen_paths.empty()) {
            return std::nullopt;
        }
        const QString path = chosen_paths.front().value_or(QString());
        const bool cancelled = !chosen_paths.front().has_value();
        chosen_paths.pop_front();
        return cancelled ? std::nullopt : std::optional<QString>(path);
    }
};

}  // namespace vantorel::testing
