// The states of the own vessel's fix in the message server, followed from the desktop's copy
// of the own-vessel record on every own-vessel post: "Position lost" while the position is lost,
// "Position by keep-on-moving" while keep-on-moving carries it, "Heading lost" while a heading
// that was given is lost. Each stands until its item returns, and is set or cleared only when
// the state changes; nothing is said before the item was first given.
#pragma once

class TOwnVessel;

class TFixStates {
public:
    // GUI thread.
    void Update(const TOwnVessel& vessel);

private:
    enum class EPosition { Unknown, Live, Carried, Lost };
    EPosition m_position = EPosition::Unknown;
    bool m_headingSeen = false;
    bool m_headingLost = false;
};
