/*
 * Tries ever shorter candidates, one character less each time, and returns the first that the
 * caller's predicate accepts.
 */
#include "src/framework/MiddleElision.h"

#include <algorithm>

std::string ElideMiddle(const std::string& text, std::size_t keptTail,
                        const std::function<bool(const std::string&)>& fits) {
    if (fits(text))
        return text;
    const std::size_t tail = std::min(keptTail, text.size());
    const std::string head = text.substr(0, text.size() - tail), end = text.substr(text.size() - tail);
    for (std::size_t cut = 1; cut < head.size(); ++cut) {
        // A head of 10 characters with cut 3 keeps 4 in front and 3 behind; cut 9 keeps one in
        // front.
        const std::size_t front = (head.size() - cut + 1) / 2, back = head.size() - cut - front;
        std::string candidate = head.substr(0, front) + "..." + head.substr(head.size() - back) + end;
        if (fits(candidate))
            return candidate;
    }
    // Returned without asking fits, so the result may still be too long.
    return "..." + end;
}
