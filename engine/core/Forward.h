// Forward declarations of the engine core: pools, intrusive lists, locks.
#pragma once

struct TTinyObjectAllocator;
struct TBaseDLink;
class TBaseDListG;
template <class T, int N> struct TGDLink;
template <class T, int N> class TGDList;
template <class T, int N> class TGSDList;
template <class T, int N> class TGDList_iterator;
struct TMSLink;
struct TMDLink;
class TNamedTinyAllocator;

namespace TOS {
class TLocker;
}
