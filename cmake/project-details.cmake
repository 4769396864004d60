# Who makes the program, where to write to them and the project's homepage, as the
# packages, the AppStream metadata and the Windows version information name them. The
# project has no public home yet: the address and the homepage are placeholders, in
# domains reserved for examples, until it has one. Files that cannot read these
# (debian/control, the changelogs, the metadata) carry copies, which
# scripts/check-project-details.sh holds to these.
set(vendor "Tavrel Balls developers")
set(contact_address "tavrel-balls@example.invalid")
set(homepage "https://example.org/tavrel-balls/")
