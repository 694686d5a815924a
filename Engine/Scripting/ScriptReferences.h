#pragma once

#include <string>

#include "Engine/Entity/Handle.h"

class XMLHandle;

// Entity references that a few script classes save beside their variable
// table, in the form of a reflected entity reference: a child named after the
// entry whose attribute of the same name holds the referenced EntityID.
namespace ScriptReferences
{
// Writes nothing for an empty or stale reference, and takes out an entry
// an earlier save left in the element.
void Write(XMLHandle& element, const std::string& name, const Handle& reference);
// Queues the reference with the load's entity remap; the handle is set
// when the load resolves. Nothing is queued when the child is missing.
void Read(XMLHandle& element, const std::string& name, Handle& reference);
// Withdraws a queued reference, so a resolve after the script is gone
// never writes into it.
void Forget(Handle& reference);
} // namespace ScriptReferences
