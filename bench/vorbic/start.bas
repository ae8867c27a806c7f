rem Nothing but starting the program and printing a line: what every run pays first
print "started"
