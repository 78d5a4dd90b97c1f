#pragma once

#include <charconv>
#include <string>
#include <string_view>

#include "platform/unicode_text.h"
#include "record/game_node.h"

namespace zrk {

// The correspondence record of a move in a PGN comment, as a comment command of our own:
// [%zrkdates "received" "sent" days]. The two dates are quoted with \" and \\ escaped, and
// braces become parentheses as in every comment; days is -1 when none were recorded. A move
// without any of the three has no command.
inline std::string dateCommandText(const GameNode& node) {
    if (node.received.empty() && node.sent.empty() && node.daysTaken < 0) return {};
    auto quoted = [](const std::string& value) {
        std::string text = "\"";
        for (char c : value) {
            if (c == '"' || c == '\\') text += '\\';
            text += c == '{' ? '(' : c == '}' ? ')' : c;
        }
        return text + "\"";
    };
    return "[%zrkdates " + quoted(node.received) + " " + quoted(node.sent) + " " +
           std::to_string(node.daysTaken) + "]";
}

// Takes the command out of a comment and writes it into the node; false when there is none.
inline bool takeDateCommand(std::string& comment, GameNode& node) {
    static constexpr std::string_view kStart = "[%zrkdates ";
    const size_t start = comment.find(kStart);
    if (start == std::string::npos) return false;
    size_t i = start + kStart.size();
    std::string values[2];
    for (std::string& value : values) {
        while (i < comment.size() && comment[i] == ' ') ++i;
        if (i >= comment.size() || comment[i] != '"') return false;
        for (++i; i < comment.size() && comment[i] != '"'; ++i) {
            if (comment[i] == '\\' && i + 1 < comment.size()) ++i;
            value += comment[i];
        }
        if (i >= comment.size()) return false;
        ++i;
    }
    while (i < comment.size() && comment[i] == ' ') ++i;
    const size_t close = comment.find(']', i);
    if (close == std::string::npos) return false;
    int days = -1;
    const std::string_view number(comment.data() + i, close - i);
    if (std::from_chars(number.data(), number.data() + number.size(), days).ec != std::errc())
        return false;
    node.received = cutToCharacters(values[0], kMaxDateText);
    node.sent = cutToCharacters(values[1], kMaxDateText);
    node.daysTaken = static_cast<std::int16_t>(days < -1 ? -1 : days > 32767 ? 32767 : days);
    size_t end = close + 1;
    if (end < comment.size() && comment[end] == ' ') ++end;
    comment.erase(start, end - start);
    return true;
}

} // namespace zrk
