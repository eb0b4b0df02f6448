/*
 * Turns each form of Report into one text and sends it through Log to the bus. The bus is held by
 * a shared pointer, so it lives at least as long as this reporter and Log needs no check.
 */
#include "Modules/Decoy/DecoyEventsReporter.h"

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

DecoyEventsReporter::DecoyEventsReporter(std::shared_ptr<IEventAggregator> bus) : eventAggregator(std::move(bus)) {
  // Tests the member, not the parameter, which is already empty after the move.
  if (!eventAggregator) throw MissingObjectError("DecoyEventsReporter needs an event bus.");
}

void DecoyEventsReporter::Log(const std::string& message) {
  eventAggregator->Publish(LoggerSharedEvent::CreateMessage(this, message));
}

void DecoyEventsReporter::Report(const std::string& eventName) { Log("Report " + eventName + " called."); }

void DecoyEventsReporter::Report(const std::string& eventName, EventStatus eventStatus) {
  Log("Report " + eventName + " with status " + ToString(eventStatus) + " called.");
}

// The parameters are left unnamed and unread; the log shows only that a dictionary came with the
// event.
void DecoyEventsReporter::Report(const std::string& eventName, const EventParameters&) {
  Log("Report " + eventName + " with dictionary called.");
}

}  // namespace tarsa
