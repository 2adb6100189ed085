// An empty program linked to the libraries zu's own executable links: what loading them costs,
// the floor a start-up of zu is measured against.
int main() { return 0; }
